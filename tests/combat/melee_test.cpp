// Combat rounds: who strikes, the bands, damage, the state lines, spells and
// the continue question, with replayed dice.

#include "combat/blows.hpp"
#include "combat/melee.hpp"
#include "tests/support/call_fixture.hpp"

namespace orv::test {
namespace {

// Drives single blows and whole melee rounds, then compares the text and the state left behind.
// blow() queues a strike's body area and percentile. The percentile, shifted by the striker's
// modifier and next_roll_bonus, picks a band, which decides the line, the damage and the bonus for
// the next strike, whichever side makes it. melee orders the blows by dexterity and asks whether
// to go on, so a test must queue as many blows as that order needs. Spell, cast points and bonus
// persist in the call's combat state between runs.
struct Fight : CallFixture {};

using combat::melee;
using combat::opponent_blow;
using combat::player_blow;

TEST_F(Fight, WorkedExampleByteForByte) {
    auto& p = hero();
    p.dexterity = 14;
    p.strength = 16;
    p.weapon = 3;
    p.level = 1;
    p.constitution = p.hit_points = 20;
    p.armour = {};
    p.armour[5] = 2;
    foe() = {"BEAST", 12, 13, 13, 11, 2, 5};
    // The caller's modifier is 14 - 16 = -2, so 60 counts as 58, a plain hit of floor(0.8) + 9 - 1
    // = 8. The opponent's blow does 6 + floor(-0.4) - 2 = 3, where the last 2 is the armour at
    // index 5, which covers area 6.
    blow(6, 60);
    blow(6, 93);
    // The next round: still faster, rolling with -10 + (13 - 16) = -13, so 53 misses.
    blow(1, 53);
    blow(1, 30);
    EXPECT_EQ(run("y\rn\r", melee),
              "\r\nYou hit his Chest --- soundly.\r\nYour blow does 8 pts of damage.\r\nHe seems worried now.\r\n\r\n"
              "\r\nHe hits your Chest and you feel dizzy.\r\nHis blow does 3 pts of damage.\r\n17 pts remain.\r\n\r\n"
              "\r\nContinue the melee? <Y/N>y\r\n"
              "\r\nYou miss his Right Leg (just barely).\r\n\r\n"
              "\r\nHe misses your Right Leg (just barely).\r\n\r\n"
              "\r\nContinue the melee? <Y/N>n\r\n");
    EXPECT_EQ(foe().hit_points, 5);
    EXPECT_EQ(p.hit_points, 17);
    // The dizzying hit costs a point of dexterity, which also moves the caller's modifier from -2
    // to -3 for the second round.
    EXPECT_EQ(p.dexterity, 13);
    // The -10 was spent on the caller's second strike, and a plain miss leaves no new bonus.
    EXPECT_EQ(call->combat.next_roll_bonus, 0);
}

TEST_F(Fight, TheFasterSideStrikesFirstAndMoreOften) {
    struct Case {
        int caller, opponent;
        // Y is a blow by the caller, H one by the opponent. A tie goes to the caller. A lead of 3
        // still means one blow each, 4 or 5 gives the faster side two and 7 gives three, all
        // before the slower side's single blow.
        std::string order;
    } cases[] = {{15, 15, "YH"},  {18, 15, "YH"}, {19, 15, "YYH"}, {25, 20, "YYH"},
                 {20, 25, "HHY"}, {15, 18, "HY"}, {15, 22, "HHHY"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        hero().dexterity = static_cast<std::int16_t>(c.caller);
        hero().strength = static_cast<std::int16_t>(c.caller);  // no roll modifier of his own
        foe().dexterity = c.opponent;
        // One blow is queued per expected letter. A 20 misses for either side, so nobody is hurt
        // and the order can be read from the miss lines.
        for (std::size_t n = 0; n < c.order.size(); ++n) blow(1, 20);
        std::string got = run("n\r", melee), order;
        // Each blow's line follows a line break. compare accepts a start equal to the length, so
        // the break at the very end matches nothing.
        for (std::size_t at = 0; (at = got.find("\r\n", at)) != std::string::npos; at += 2) {
            if (got.compare(at + 2, 8, "You miss") == 0) order += 'Y';
            if (got.compare(at + 2, 9, "He misses") == 0) order += 'H';
        }
        EXPECT_EQ(order, c.order) << c.caller << " against " << c.opponent;
    }
}

TEST_F(Fight, TheCallersBands) {
    struct Case {
        int dexterity, strength, percentile;
        const char* line;
        // The bands end at 5, 40, 70 and 95, and the rows try both sides of each limit. A stumble
        // leaves +15 for the next roll and an off-balance hit -10. A plain hit does 0 + 3 - 1 = 2
        // and full fury 3 + 3 = 6, hence 98 and 94.
        int bonus, opponent_hit_points;
    } cases[] = {
        {15, 15, 1, "You stumble and lower your defenses.", 15, 100},
        {15, 15, 5, "You stumble and lower your defenses.", 15, 100},
        {15, 15, 6, "You miss his Head (just barely).", 0, 100},
        {15, 15, 40, "You miss his Head (just barely).", 0, 100},
        {15, 15, 41, "You hit his Head --- soundly.", 0, 98},
        {15, 15, 70, "You hit his Head --- soundly.", 0, 98},
        {15, 15, 71, "You hit his Head and he is off balance.", -10, 98},
        {15, 15, 95, "You hit his Head and he is off balance.", -10, 98},
        {15, 15, 96, "You hit his Head with full fury.", 0, 94},
        {15, 15, 100, "You hit his Head with full fury.", 0, 94},
        {12, 18, 46, "You miss his Head (just barely).", 0, 100},         // -6 of his own
        {215, 15, 1, "You hit his Head with full fury.", 0, 94},          // 201 reads as full fury
        {15, 216, 100, "You stumble and lower your defenses.", 15, 100},  // -101 as a stumble
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        hero().dexterity = static_cast<std::int16_t>(c.dexterity);
        hero().strength = static_cast<std::int16_t>(c.strength);
        foe().hit_points = 100;
        // With equal strengths the difference in the damage sum is zero, so a row's strength
        // affects a plain hit only through the roll.
        foe().strength = c.strength;
        // A bonus left by the row before would shift this roll: the first row's +15 would turn the
        // second row's 5 into 20, a miss.
        call->combat.next_roll_bonus = 0;
        blow(5, c.percentile);
        std::string got = run("", player_blow);
        EXPECT_EQ(first_line(got), c.line) << c.percentile;
        EXPECT_EQ(call->combat.next_roll_bonus, c.bonus) << c.percentile;
        if (c.strength == 15) {
            EXPECT_EQ(foe().hit_points, c.opponent_hit_points) << c.percentile;
        }
    }
}

TEST_F(Fight, TheOpponentsBands) {
    struct Case {
        int percentile;
        const char* line;
        // The opponent's plain band is wider than the caller's, 41 to 90. Weapon 2 makes a plain
        // hit 6 and full fury 6 + floor(1.5) = 7. The 91 to 95 band also costs a point of
        // dexterity, and 96 upwards a point of strength.
        int bonus, hit_points, dexterity, strength;
    } cases[] = {
        {5, "He stumbles and lowers his defenses.", 15, 50, 15, 15},
        {6, "He misses your Head (just barely).", 0, 50, 15, 15},
        {40, "He misses your Head (just barely).", 0, 50, 15, 15},
        {41, "He hits your Head", 0, 44, 15, 15},
        {90, "He hits your Head", 0, 44, 15, 15},
        {91, "He hits your Head and you feel dizzy.", -10, 44, 14, 15},
        {95, "He hits your Head and you feel dizzy.", -10, 44, 14, 15},
        {96, "He hit your Head with full fury.", 0, 43, 15, 14},
        {100, "He hit your Head with full fury.", 0, 43, 15, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        hero().hit_points = 50;
        hero().dexterity = hero().strength = 15;
        foe().weapon = 2;
        call->combat.next_roll_bonus = 0;
        blow(5, c.percentile);
        std::string got = run("", opponent_blow);
        EXPECT_EQ(first_line(got), c.line) << c.percentile;
        EXPECT_EQ(call->combat.next_roll_bonus, c.bonus) << c.percentile;
        EXPECT_EQ(hero().hit_points, c.hit_points) << c.percentile;
        EXPECT_EQ(hero().dexterity, c.dexterity) << c.percentile;
        EXPECT_EQ(hero().strength, c.strength) << c.percentile;
    }
    // Hit points are not stopped at zero: 3 - 6 is kept and shown as -3.
    hero().hit_points = 3;
    blow(5, 50);
    EXPECT_NE(run("", opponent_blow).find("His blow does 6 pts of damage.\r\n-3 pts remain.\r\n\r\n"),
              std::string::npos);
}

TEST_F(Fight, FullFuryIgnoresWhatItIgnores) {
    auto& p = hero();
    p.strength = p.dexterity = 20;
    p.level = 5;
    p.weapon = 1;
    foe().strength = 200;  // a plain hit would do floor(-36) + 3 - 5: nothing
    blow(1, 98);
    EXPECT_NE(run("", player_blow).find("Your blow does 7 pts of damage."), std::string::npos);  // floor(4) + 3
    blow(1, 60);
    EXPECT_NE(run("", player_blow).find("Your blow does no pts of damage."), std::string::npos);

    // Strength 100 would cut a plain hit by 9, from floor(-8.5), and the armour by another 9;
    // either alone would swallow the weapon's 6.
    p.strength = 100;
    p.hit_points = 50;
    p.armour[0] = 9;
    foe() = {"BEAST", 15, 100, 100, 15, 2, 10};
    call->combat.cast_points = 2;
    blow(1, 99);  // armour and the caller's strength ignored, the cast points not: 6 + 1 - 2
    EXPECT_NE(run("", opponent_blow).find("His blow does 5 pts of damage.\r\n45 pts remain."), std::string::npos);
}

TEST_F(Fight, StateLinesMeasureAgainstTheCallersConstitution) {
    struct Case {
        int left;
        const char* line;
    } cases[] = {{21, "He seems angry now."},
                 {20, "He isn't impressed."},
                 {11, "He isn't impressed."},
                 {10, "You have his attention."},
                 {6, "You have his attention."},
                 {5, "He seems worried now."},
                 {1, "He seems worried now."},
                 {0, "He ain't worried no more, he's dead."},
                 {-3, "He ain't worried no more, he's dead."}};
    // This is the yardstick for the opponent's remaining hit points: above 20 he is angry, above
    // 10 unimpressed, above 5 attentive and above 0 worried. Exactly 20, 10, 5 or 0 falls to the
    // lower line.
    hero().constitution = 20;
    hero().dexterity = hero().strength = 15;
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        foe().hit_points = c.left + 2;  // a plain hit does 2
        blow(3, 50);
        EXPECT_EQ(run("", player_blow),
                  "\r\nYou hit his Right Arm --- soundly.\r\nYour blow does 2 pts of damage.\r\n" +
                      std::string(c.line) + "\r\n\r\n")
            << c.left;
    }
}

TEST_F(Fight, ShieldAndHealInPlaceOfTheFirstBlow) {
    hero().hit_points = 40;
    foe().weapon = 2;
    call->combat.pending_spell = combat::PendingSpell::shield;
    call->combat.cast_points = 3;
    // The dexterities are equal, so the shield comes first and takes the caller's blow; only the
    // opponent's is queued. It does 6 - 3 = 3.
    blow(5, 50);
    std::string got = run("n\r", melee);
    EXPECT_EQ(got.substr(0, 30), "Your magical shield appears!\r\n");
    EXPECT_NE(got.find("His blow does 3 pts of damage.\r\n37 pts remain."), std::string::npos);
    EXPECT_EQ(call->combat.pending_spell, combat::PendingSpell::none);
    // A shield's points remain after the round, while a heal's are back at zero once it has
    // worked, as the next case shows.
    EXPECT_DOUBLE_EQ(call->combat.cast_points, 3);

    // Slower, the heal comes after the opponent's blow, which its points
    // already soften; it stops at the constitution.
    hero().hit_points = 10;
    hero().constitution = 15;
    foe().dexterity = 16;
    call->combat.pending_spell = combat::PendingSpell::heal;
    // Points of 10 against a blow of 6 leave no damage, and the heal's 10 + 10 = 20 is cut to 15.
    call->combat.cast_points = 10;
    blow(5, 50);
    got = run("n\r", melee);
    EXPECT_NE(got.find("His blow does no pts of damage.\r\n10 pts remain.\r\n\r\nYour wounds heal magically!\r\n"),
              std::string::npos);
    EXPECT_EQ(hero().hit_points, 15);
    EXPECT_DOUBLE_EQ(call->combat.cast_points, 0);

    // A failed spell takes the place of the blow and draws no dice, so none are queued.
    call->combat.pending_spell = combat::PendingSpell::failed;
    EXPECT_EQ(run("", player_blow), "Your spell FAILS!\r\n");
}

TEST_F(Fight, FractionalCastPointsShowTheirDecimals) {
    hero().hit_points = 50;
    foe().weapon = 2;
    // The damage is printed as 6 - 0.5 = 5.5, but the hit points are whole: 50 - 5.5 = 44.5 is
    // kept as 44. With the bribe that turns 49.5 into 50, this fits rounding a half to the even
    // number.
    call->combat.cast_points = 0.5;
    blow(5, 50);
    EXPECT_NE(run("", opponent_blow).find("His blow does 5.5 pts of damage.\r\n44 pts remain."), std::string::npos);
}

TEST_F(Fight, TextColours) {
    call->output.colour_on = true;
    // Colour 4 shows as 34 on the first blank line, before the blow switches to 35 for the caller
    // or 31 for the opponent. The reset falls between carriage return and line feed, and the old
    // colour must be back afterwards.
    call->output.text_colour = 4;
    blow(5, 20);
    EXPECT_EQ(run("", player_blow),
              "\x1b[34;40m\r\x1b[0m\n\x1b[35;40mYou miss his Head (just barely).\r\x1b[0m\n\x1b[35;40m\r\x1b[0m\n");
    blow(5, 20);
    EXPECT_EQ(run("", opponent_blow),
              "\x1b[34;40m\r\x1b[0m\n\x1b[31;40mHe misses your Head (just barely).\r\x1b[0m\n\x1b[31;40m\r\x1b[0m\n");
    EXPECT_EQ(call->output.text_colour, 4);
}

TEST_F(Fight, AKillEndsTheRoundAndTheFight) {
    // A plain hit of 2 brings this to exactly 0, which already counts as dead. The second blow and
    // the opponent's are never rolled, so the next dice are food and water.
    foe().hit_points = 2;
    hero().dexterity = 20;  // two blows, but the first kills
    hero().strength = 15;
    blow(1, 50);
    h.dice.will_roll(0, 3, 1);
    h.dice.will_roll(0, 3, 2);
    std::string got = run("", melee);
    EXPECT_NE(got.find("He ain't worried no more, he's dead.\r\n\r\n\r\nWell met, HERO"), std::string::npos);
    EXPECT_EQ(got.find("Continue the melee?"), std::string::npos);
    EXPECT_FALSE(ended.has_value());
}

TEST_F(Fight, AnyReplyButYEndsTheMelee) {
    // "yes" ends the melee as well, because the reply is compared as a whole and not by its first
    // letter. Each pass needs two blows, one miss for each side.
    for (std::string reply : {"", "yes", "n"}) {
        blow(1, 20);
        blow(1, 20);
        EXPECT_TRUE(run(reply + "\r", melee).ends_with("\r\nContinue the melee? <Y/N>" + reply + "\r\n")) << reply;
        EXPECT_FALSE(ended.has_value());
    }
}

}  // namespace
}  // namespace orv::test
