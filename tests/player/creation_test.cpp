/*
 * Checks how a new character is made: the questions asked, the dice behind its values, its first
 * screens and the trading of life points. The Creation tests run a whole call, queueing typed
 * replies and scripted dice beforehand and examining the player or the received text afterwards.
 * The LifePoints tests instead hand allocate_life_points a ready player, so its arithmetic can be
 * followed from chosen numbers. Dice are queued in the order the game rolls them, so a change in
 * that order shows up here as wrong values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "player/creation.hpp"
#include "player/screens.hpp"
#include "tests/support/harness.hpp"

namespace orv::test {
namespace {

struct Creation : ::testing::Test {
    Harness h;
    void SetUp() override {
        h.folder.write("map.dat", map_with({}));
        h.folder.write("dun1.dat", map_with({}));
        h.write_roster();
    }
    // Creates a character with these replies; the call then ends at the prompt.
    player::PlayerState create(const std::string& replies) {
        // The leading n answers the colour question, which comes before the name. The player
        // returned is the one the ended call left in memory.
        h.type("n\r" + replies);
        h.run();
        return h.call->player();
    }
};

TEST_F(Creation, RaceShiftsTheUpperEndOfEachRoll) {
    struct Case {
        const char* reply;
        // The members stand in rolling order, since the loop below queues the dice straight from
        // them. The last two rows show that an unknown or empty race gets the human range, 10 to
        // 20.
        int constitution, dexterity, strength, intelligence;
    } cases[] = {{"D", 25, 15, 25, 20}, {"E", 15, 25, 15, 25}, {"O", 15, 25, 25, 15},
                 {"H", 20, 20, 20, 20}, {"X", 20, 20, 20, 20}, {"", 20, 20, 20, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        // A harness for each row keeps dice, roster and output of one race from reaching the next.
        Harness fresh;
        fresh.folder.write("map.dat", map_with({}));
        fresh.write_roster();
        // Each roll is scripted to run from 10 to top and land on top: for D, constitution reaches
        // 25 but dexterity only 15.
        for (int top : {c.constitution, c.dexterity, c.strength, c.intelligence}) fresh.dice.will_roll(10, top, top);
        fresh.type("n\rHERO\r" + std::string(c.reply) + "\rq\r");
        fresh.run();
        const auto& p = fresh.call->player();
        EXPECT_EQ(p.constitution, c.constitution) << c.reply;
        EXPECT_EQ(p.dexterity, c.dexterity) << c.reply;
        EXPECT_EQ(p.strength, c.strength) << c.reply;
        EXPECT_EQ(p.intelligence, c.intelligence) << c.reply;
    }
}

TEST_F(Creation, StartingValues) {
    h.dice.will_roll(10, 20, 14);  // constitution
    h.dice.will_roll(10, 20, 13);  // dexterity
    h.dice.will_roll(10, 20, 12);  // strength
    h.dice.will_roll(10, 20, 11);  // intelligence
    h.dice.will_roll(10, 20, 17);  // gold
    h.dice.will_roll(10, 20, 19);  // row
    h.dice.will_roll(10, 20, 10);  // column
    auto p = create("hero\rh\rq\r");
    EXPECT_EQ(p.name, "HERO");
    // The player in memory carries a four-digit year; the eight-byte field of the saved record
    // would keep only 12-20-19.
    EXPECT_EQ(p.last_date, "12-20-1991");
    EXPECT_EQ(p.gold, 17);
    EXPECT_EQ(p.map_y, 19);
    EXPECT_EQ(p.map_x, 10);
    EXPECT_EQ(p.armour, (std::array<std::int16_t, 7>{0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(p.weapon, 1);
    EXPECT_EQ(p.food, 35);
    EXPECT_EQ(p.water, 4);
    EXPECT_EQ(p.turns, 50);
    EXPECT_EQ(p.calls_today, 1);
    EXPECT_EQ(p.fight_flee, 1);
    EXPECT_EQ(p.reserved1, 1);
    EXPECT_EQ(p.reserved2, 1);
    // Hit points start at the constitution rolled above, 14, and spell points at the intelligence,
    // 11.
    EXPECT_EQ(p.hit_points, 14);
    EXPECT_EQ(p.spell_points, 11);
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.experience, 1000);  // ten unspent points at level 1
    EXPECT_EQ(h.call->auto_map, 1);
}

TEST_F(Creation, TranscriptOfTheQuestionsAndTheScreen) {
    for (int n = 0; n < 4; ++n) h.dice.will_roll(10, 20, 15);
    // The empty first reply makes the name question come twice.
    create("\rsam\rh\rq\r");
    const std::string expected =
        "Your crest is not in the Great Hall.\r\n"
        "We'll enter it now and issue you a small tribute.\r\n"
        "By what shalt thou be known? \r\n"
        "By what shalt thou be known? sam\r\n"
        "Declare thy race!\r\n<H>uman, <D>warf,\r\n<E>lf, or <O>rc.\r\n"
        "Which shall it be (H/D/E/O)? h\r\n"
        "You have 10 Life Pts.\r\n"
        "With these you may add to :\r\n"
        "<S>trength (2 lps), <D>exterity (1 lp),\r\n"
        "<C>onstitution (3 lps), and <I>ntellegence (1 lp).\r\n\r\n"
        "Strength     :  15\r\nDexterity    :  15\r\nConstitution :  15\r\nIntellegence :  15\r\n\r\n"
        "You have  10 points left.\r\n"
        "<A>dd, <S>ubtract, or <Q>uit ? q\r\n"
        "Teleporting";
    // The colour question and its answer come first, so the comparison starts at the crest line
    // and stops after Teleporting.
    std::string after = h.received().substr(h.received().find("Your crest"));
    EXPECT_EQ(after.substr(0, expected.size()), expected);
}

TEST_F(Creation, ScreensOfANewCharacter) {
    for (int n = 0; n < 4; ++n) h.dice.will_roll(10, 20, 20);  // a sum of 80 makes a Steward
    create("hero\rh\rq\r");
    // Dropping the text of the finished call leaves only the two screens to search, and the
    // carrier is raised again before they are shown.
    h.devices.line.received.clear();
    h.devices.line.carrier = true;
    player::show_status(*h.call);
    player::show_armour(*h.call);
    const std::string& shown = h.received();
    for (const char* line : {"Level        : Steward\r\n", "Weapon       : Dagger\r\n", "Fight/Flee   : Fight\r\n",
                             "Spells       :  2\r\n", "Left Arm   Chest   Right Arm\r\n    0       1         0\r\n",
                             "          Abdomen\r\n            1\r\n", "    0                 0\r\n"})
        EXPECT_NE(shown.find(line), std::string::npos) << line;
}

TEST_F(Creation, LongNamesAreCutAtOnce) {
    auto p = create(std::string(45, 'n') + "\rh\rq\r");
    // Of 45 letters typed the first 40 are kept, the width of the name field in the record, and
    // they are stored in capitals.
    EXPECT_EQ(p.name, std::string(40, 'N'));
}

// A name that would read as a free slot is refused, and the question asked again.
TEST_F(Creation, ANameThatReadsAsAFreeSlotIsRefused) {
    // Both refused replies begin with UNUSED, in either case; unuse is one letter short of it and
    // is accepted.
    auto p = create("unused one\rUNUSEDX\runuse\rh\rq\r");
    EXPECT_EQ(p.name, "UNUSE");
    const std::string refusal = "That name belongs to the empty places of the Great Hall; choose another.\r\n";
    const std::string asked = "By what shalt thou be known? ";
    const std::string expected =
        asked + "unused one\r\n" + refusal + asked + "UNUSEDX\r\n" + refusal + asked + "unuse\r\n";
    EXPECT_NE(h.received().find(expected), std::string::npos) << h.received();
}

TEST(LifePoints, RefusalsAndTrades) {
    Harness h;
    auto& call = h.ready_call();
    auto& p = call.player();
    p.strength = 12;
    p.dexterity = 0;
    p.constitution = 10;
    p.intelligence = 10;
    // add S (cost 2) and C (cost 3) refused, add D allowed; subtract D twice,
    // the second below 0 refused; subtract S gives two points back; bad answers.
    h.type("a\rs\ra\rc\ra\rd\rs\rd\rs\rd\rs\rs\rx\ra\rz\rq\r");
    // Starting with 1 point: adding D leaves 0, taking it back gives 1, and taking S from 12 to 11
    // returns 2 more, hence 3 left.
    double left = allocate_life_points(call, 1, player::AttributeFloors{});
    EXPECT_EQ(p.strength, 11);
    EXPECT_EQ(p.dexterity, 0);
    EXPECT_DOUBLE_EQ(left, 3);
    std::size_t refusals = 0;
    // Stepping at by one past each match keeps find from returning the same refusal for ever.
    for (std::size_t at = 0; (at = h.received().find("Your request is not possible.", at)) != std::string::npos; ++at)
        ++refusals;
    // Two adds too dear, one subtraction below 0, the x at the menu and the z as an attribute make
    // five.
    EXPECT_EQ(refusals, 5u);
    EXPECT_EQ(p.level, 1);
    // The 3 unspent points become experience at 100 apiece, as ten points make 1000 for a new
    // character.
    EXPECT_EQ(p.experience, 300);
    EXPECT_EQ(p.hit_points, 10);
}

TEST(LifePoints, LevelFromTheAttributeSum) {
    struct Case {
        int each, level;
    } cases[] = {{20, 2}, {19, 1}, {40, 3}, {-30, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        Harness h;
        auto& call = h.ready_call();
        auto& p = call.player();
        // The level follows the sum of all four, so 20 each gives 80 and level 2, while 19 each
        // gives 76 and stays at level 1. A negative sum must also give a level.
        p.strength = p.dexterity = p.constitution = p.intelligence = static_cast<std::int16_t>(c.each);
        h.type("q\r");
        allocate_life_points(call, 0, player::AttributeFloors{});
        EXPECT_EQ(p.level, c.level) << c.each;
    }
}

TEST(LifePoints, FloorsHoldForTheTrainer) {
    Harness h;
    auto& call = h.ready_call();
    auto& p = call.player();
    p.strength = 15;
    h.type("s\rs\ra\rs\rq\r");
    // Strength stands on its floor of 15, so the first subtraction is refused and returns nothing.
    // The add then costs 2 of the 4 points and leaves strength at 16.
    double left = allocate_life_points(call, 4, player::AttributeFloors{15, 0, 0, 0});
    EXPECT_EQ(p.strength, 16);
    EXPECT_DOUBLE_EQ(left, 2);
}

}  // namespace
}  // namespace orv::test
