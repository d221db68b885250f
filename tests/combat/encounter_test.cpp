// The wandering monster: the monster file, the opening, the menu and each of
// its paths, with replayed dice.

#include <unistd.h>

#include "combat/monster_file.hpp"
#include "combat/wandering_encounter.hpp"
#include "door/text.hpp"
#include "tests/support/call_fixture.hpp"

namespace orv::test {
namespace {

using combat::wandering_encounter;

// Plays meetings with a wandering monster against queued dice and typed replies, then checks the
// text sent, the hero's record and the map marker. The fixture sets an 'M' on the hero's square. A
// test queues the monster's rolls first and blow or bribe rolls after them, because they are
// replayed in the order the encounter draws them. When the replies run out at a question, ended
// holds a value, which tells a cut-off call from an encounter that finished. The roll bonus lives
// in the call and outlasts a fight.
const std::string menu = "\r\nDo you wish to \r\n<A>ttack, <B>ribe, <C>ast, <F>lee, or <S>tatus, Sire? ";

struct Encounter : CallFixture {
    void SetUp() override {
        CallFixture::SetUp();
        call->grid.set_tile(50, 50, 'M');
    }
    // The monster the tests meet: BEAST 3 of the hero's level, strength 12,
    // constitution 14, dexterity 15, weapon 1, 20 gold.
    void beast() { monster(3, 12, 14, 15, 1, 20, std::max<int>(hero().level, 1)); }
    std::string meet(const std::string& replies) { return run(replies, wandering_encounter); }
    bool marker_stays() { return call->grid.tile_at(50, 50) == 'M'; }
};

// Each level up to 10 owns a block of ten names, so the record is (level - 1) * 10 plus the first
// roll: a 10 at level 4 gives BEAST 40, and a 3 at level 12 stays in the last block, 90 + 3 =
// BEAST 93.
TEST_F(Encounter, MonsterChoiceByLevelAndOrderOfRolls) {
    monster(7, 11, 13, 15, 1, 42);
    ASSERT_TRUE(combat::choose_monster(*call));
    EXPECT_EQ(foe().name, "BEAST 7");
    // The 13 appears twice because a new monster's hit points start at its constitution.
    EXPECT_EQ(std::vector<int>(
                  {foe().strength, foe().constitution, foe().hit_points, foe().dexterity, foe().weapon, foe().gold}),
              std::vector<int>({11, 13, 13, 15, 1, 42}));

    hero().level = 4;
    hero().weapon = 3;
    monster(10, 60, 10, 33, 3, 200, 4, 3);
    ASSERT_TRUE(combat::choose_monster(*call));
    EXPECT_EQ(foe().name, "BEAST 40");
    EXPECT_EQ(foe().strength, 60);
    EXPECT_EQ(foe().weapon, 3);
    EXPECT_EQ(foe().gold, 200);

    // Past level 10 the last level's names, with values from the own level.
    hero().level = 12;
    monster(3, 170, 10, 10, 1, 600, 12, 3);
    ASSERT_TRUE(combat::choose_monster(*call));
    EXPECT_EQ(foe().name, "BEAST 93");
    EXPECT_EQ(foe().strength, 170);
    EXPECT_EQ(foe().gold, 600);

    // Below level 1 the first level's names and values; a weapon grade of 0
    // rolls an empty range and gives its low end.
    hero().level = 0;
    hero().weapon = 0;
    monster(2, 15, 15, 15, 1, 50, 1, 0);
    ASSERT_TRUE(combat::choose_monster(*call));
    EXPECT_EQ(foe().name, "BEAST 2");
    EXPECT_EQ(foe().weapon, 1);
}

TEST_F(Encounter, NamesKeepInnerAndLeadingBlanksAndHideControlBytes) {
    // Three records of 20 bytes (11 + 9, 20, and 5 + 15) go in front, so rolls 1 to 3 pick them.
    // Blanks are dropped only from the end of a name, and the byte 7 is shown as a question mark.
    std::string records =
        std::string("  Old  Wyrm") + std::string(9, ' ') + "Twenty Bytes Long Xy" + "Bell\x07" + std::string(15, ' ');
    h.folder.write("mon.dat", records + monster_file(7));
    const std::vector<std::pair<int, std::string>> names = {
        {1, "  Old  Wyrm"}, {2, "Twenty Bytes Long Xy"}, {3, "Bell?"}};
    for (const auto& [r, name] : names) {
        monster(r, 10, 10, 10, 1, 1);
        ASSERT_TRUE(combat::choose_monster(*call));
        EXPECT_EQ(foe().name, name);
    }
}

TEST_F(Encounter, NoMonsterWhenTheFileHasNoneForTheLevel) {
    h.folder.write("mon.dat", monster_file(5));
    // A 7 points past the five records in the file. The choice fails on this roll, so no strength
    // or gold rolls are queued after it.
    h.dice.will_roll(1, 10, 7);
    EXPECT_EQ(meet(""), "The shadows stir, but nothing comes forth.\r\n");
    ::unlink(h.folder.file("mon.dat").c_str());
    // A missing file is treated like a short one: the caller sees the same line, the call goes on
    // and the marker stays.
    h.dice.will_roll(1, 10, 1);
    EXPECT_EQ(meet(""), "The shadows stir, but nothing comes forth.\r\n");
    EXPECT_FALSE(ended.has_value());
    EXPECT_FALSE(h.folder.exists("ERRORS.DOR"));
    EXPECT_TRUE(marker_stays());
}

TEST_F(Encounter, OpeningAndPardon) {
    beast();
    // An empty reply, a question mark and "ba" are all refused, and each refusal shows the menu
    // again. "ba" starts with a valid letter, so the first letter alone does not decide, yet the
    // next test's "ab" is taken as an attack.
    std::string got = meet("\r?\rba\r");
    EXPECT_EQ(got, "You have encountered wandering BEAST 3." + std::string("\r\n") + menu +
                       "\r\nPardon, Sire?\r\n\r\n" + menu + "?\r\nPardon, Sire?\r\n\r\n" + menu +
                       "ba\r\nPardon, Sire?\r\n\r\n" + menu);
}

TEST_F(Encounter, AttackUntilTheMonsterFalls) {
    beast();
    hero().strength = 30;  // a plain hit does floor(3.6) + 3 - 1 = 5; rolls are 15 down
    blow(1, 70);           // 14 - 5 = 9
    blow(1, 20);
    blow(1, 70);  // 4
    blow(1, 20);
    blow(1, 70);  // dead
    // A kill draws two more rolls from 0 to 3, food first and then water, hence the 0 pieces of
    // food and 3 tankards below.
    h.dice.will_roll(0, 3, 0);
    h.dice.will_roll(0, 3, 3);
    // Two continue questions are answered; the third blow leaves 4 - 5 = -1 and ends the fight
    // without asking again.
    std::string got = meet("ab\ry\ry\r");
    EXPECT_NE(got.find("He ain't worried no more, he's dead."), std::string::npos);
    EXPECT_NE(got.find("44 experience.\r\n20 gold pieces.\r\n0 pieces of food.\r\n3 tankards of water.\r\n\r\n"),
              std::string::npos);
    EXPECT_FALSE(ended.has_value());
    EXPECT_EQ(call->grid.tile_at(50, 50), ' ');
}

TEST_F(Encounter, ABrokenOffFightReturnsToTheMenuWithoutTheShield) {
    beast();
    hero().spell_points = 10;
    hero().hit_points = 40;
    blow(1, 50);  // the opponent's blow after the shield: 3 - 0 + floor(-0.3) - 2 = 0
    // Casting takes 2 of the 10 spell points, and the shield stands in for the caller's blow, so
    // only the opponent's blow is queued. The "n" leaves the fight but not the encounter, and the
    // cast points return to zero so that a later fight does not start with them.
    std::string got = meet("c\rs\r2\rn\r");
    EXPECT_NE(got.find("Your magical shield appears!\r\n\r\nHe hits your Right Leg\r\nHis blow does no pts of damage."),
              std::string::npos);
    EXPECT_TRUE(got.ends_with("Continue the melee? <Y/N>n\r\n" + menu));
    EXPECT_DOUBLE_EQ(call->combat.cast_points, 0);
    EXPECT_EQ(hero().spell_points, 8);
}

TEST_F(Encounter, Bribes) {
    struct Case {
        // The roll sets the price: with a 5, an offer of 50 is refused and 50.5 is taken. Offering
        // the whole purse is refused too, as 100 out of 100 shows. More than the purse, a negative
        // number or a word brings the attack at once, while other refused offers are borne twice
        // and the third brings it.
        int gold, factor_roll;
        std::string offers;
        std::vector<std::string> answers;
        int gold_after;
    } cases[] = {
        {100,
         5,
         "50\r100\r60\r",
         {"isn't amused by your joke.", "isn't amused by your joke.", "thanks you for your generousity."},
         40},
        {100, 5, "101\r", {"prepares to attack!"}, 100},
        {100, 5, "abc\r", {"prepares to attack!"}, 100},
        {100, 5, "-5\r", {"prepares to attack!"}, 100},
        {100,
         5,
         "10\r20\r30\r",
         {"isn't amused by your joke.", "isn't amused by your joke.", "prepares to attack!"},
         100},
        {100, 5, "50.5\r", {"thanks you for your generousity."}, 50},  // 49.5 is stored as 50
        {100,
         10,
         "99\r99\r99\r",
         {"isn't amused by your joke.", "isn't amused by your joke.", "prepares to attack!"},
         100},
        {0, 1, "0.5\r", {"prepares to attack!"}, 0},
        // A purse below zero, from a damaged file, never grows by a bribe.
        {-200, 50, "-201\r", {"prepares to attack!"}, -200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        // Rolls still queued from an earlier row would come ahead of this row's. The marker is set
        // again because an accepted bribe erases it.
        h.dice.values.clear();
        call->grid.set_tile(50, 50, 'M');
        hero().gold = static_cast<std::int16_t>(c.gold);
        beast();
        h.dice.will_roll(1, 50, c.factor_roll);
        std::string got = meet("b\r" + c.offers);
        std::string expected = "b\r\nYour purse currently holds " + door::number_text(c.gold) + "\r\n";
        std::string offers = c.offers;
        for (const auto& answer : c.answers) {
            // Takes the next offer off the front of the typed text; the extra 1 removes its
            // carriage return, so each answer is paired with the offer that drew it.
            std::string offer = offers.substr(0, offers.find('\r'));
            offers.erase(0, offer.size() + 1);
            expected += "\r\nHow much do you offer? " + offer + "\r\nThe BEAST 3 " + answer + "\r\n";
        }
        auto at = got.find("b\r\nYour purse");
        ASSERT_NE(at, std::string::npos) << c.offers;
        EXPECT_EQ(got.substr(at, expected.size()), expected) << c.offers;
        EXPECT_EQ(hero().gold, c.gold_after) << c.offers;
        bool accepted = c.answers.back().starts_with("thanks");
        EXPECT_EQ(marker_stays(), !accepted) << c.offers;
        EXPECT_EQ(got.ends_with("generousity.\r\n"), accepted) << c.offers;
    }
}

TEST_F(Encounter, FleeByPurseAndLevel) {
    struct Case {
        int level, gold;
        // An empty reply counts as a yes here and "yes" spelled out as a no, unlike the melee's
        // continue question, where an empty reply stops.
        std::string answer;
        // Half the gold goes as soon as the caller agrees, even if the flight fails: at level 2,
        // 40 becomes 20 and the fight begins. The sum dropped has to suit the level: 12 is enough
        // at level 1, but 20 is not at level 2.
        int gold_after;
        bool escapes, fights;
    } cases[] = {
        {2, 100, "y", 50, true, false},     {2, 40, "y", 20, false, true},    {1, 12, "", 6, false, true},
        {1, 100, "yes", 100, false, false}, {1, 100, "n", 100, false, false}, {1, 24, "Y", 12, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        h.dice.values.clear();
        call->grid.set_tile(50, 50, 'M');
        // A failed flight leads to blows that can change the hero, so each row starts from a fresh
        // character.
        hero() = character("HERO", "JOHN SMITH", 50, 50);
        hero().level = static_cast<std::int16_t>(c.level);
        hero().gold = static_cast<std::int16_t>(c.gold);
        beast();
        std::string got = meet("f\r" + c.answer + "\r");
        EXPECT_NE(
            got.find("f\r\nYou must drop half your gold to escape.\r\n\r\nAre you sure? <Y/N>" + c.answer + "\r\n"),
            std::string::npos);
        EXPECT_EQ(hero().gold, c.gold_after) << c.gold;
        EXPECT_EQ(got.find("You do not escape!!!") != std::string::npos, c.fights) << c.gold;
        EXPECT_EQ(got.find("Continue the melee?") != std::string::npos, c.fights) << c.gold;
        // An escape ends the encounter with the marker left; a "no" is the menu again.
        EXPECT_EQ(!ended.has_value(), c.escapes) << c.gold;
        EXPECT_TRUE(marker_stays());
        if (!c.escapes && !c.fights) {
            EXPECT_TRUE(got.ends_with(menu));
        }
    }
}

TEST_F(Encounter, CastChoices) {
    struct Case {
        std::string letter, points;
        // A failed spell costs nothing. The points must be above zero and within the 10 in hand,
        // and spending all 10 is allowed. A cost of 1.5 leaves 8.5, which is stored as 8.
        int spell_points_after;
        const char* shown;
    } cases[] = {
        {"s", "3", 7, "Your magical shield appears!"},
        {"h", "10", 0, "Your wounds heal magically!"},
        {"s", "0", 10, "Your spell FAILS!"},
        {"h", "11", 10, "Your spell FAILS!"},
        {"x", "2", 10, "Your spell FAILS!"},
        {"s", "-4", 10, "Your spell FAILS!"},
        {"s", "1.5", 8, "Your magical shield appears!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        h.dice.values.clear();
        hero().spell_points = 10;
        beast();
        // The spell takes the caller's first blow; the call ends at the continue question.
        std::string got = meet("c\r" + c.letter + "\r" + c.points + "\r");
        EXPECT_NE(got.find("c\r\nYou may cast one of the following...\r\n<S>hield            <H>eal\r\n"
                           "Which  shall it  be? " +
                           c.letter + "\r\nFor how many points? " + c.points + "\r\n" + c.shown + "\r\n"),
                  std::string::npos)
            << c.letter << c.points;
        EXPECT_EQ(hero().spell_points, c.spell_points_after) << c.letter << c.points;
        // The pending spell is used up by the first blow even when it fails, so it cannot act
        // again in a later round.
        EXPECT_EQ(call->combat.pending_spell, combat::PendingSpell::none);
    }
}

TEST_F(Encounter, StatusChangesNothing) {
    beast();
    // A copy of the whole record, so that a change to a field the status page does not print would
    // show as well.
    auto before = hero();
    std::string got = meet("s\r");
    EXPECT_NE(got.find("s\r\nName         : HERO"), std::string::npos);
    EXPECT_TRUE(got.ends_with("Spells       :  2\r\n" + menu));
    EXPECT_EQ(hero(), before);
}

TEST_F(Encounter, TheRollBonusCarriesIntoTheNextEncounter) {
    // Equal strength and dexterity cancel out in the roll, so the 80 stays in the off-balance
    // band. The hit does 10 + 3 - 1 = 12, enough for a constitution of 10.
    hero().strength = hero().dexterity = 60;
    monster(1, 10, 10, 10, 1, 5);
    blow(1, 80);  // off balance and a kill: -10 is left for the next roll
    h.dice.will_roll(0, 3, 0);
    h.dice.will_roll(0, 3, 0);
    meet("a\r");
    EXPECT_EQ(call->combat.next_roll_bonus, -10);
    call->grid.set_tile(50, 50, 'M');
    monster(1, 10, 15, 10, 1, 5);
    // Without the carried bonus 45 would be a hit, since hits begin at 41.
    blow(1, 45);  // 45 - 10: a miss
    std::string got = meet("a\r");
    EXPECT_NE(got.find("You miss his Right Leg (just barely)."), std::string::npos);
}

}  // namespace
}  // namespace orv::test
