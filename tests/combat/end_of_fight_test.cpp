// The end of a fight: the rewards of a victory, the record of a death, and a
// whole call in which the caller dies on a monster and comes back.

#include "combat/end_of_fight.hpp"
#include "tests/support/call_fixture.hpp"

namespace orv::test {
namespace {

// Checks what a finished fight does to the hero, the map and the saved roster. Called directly,
// end_of_fight needs no typed reply: a fallen monster brings the reward and clears its tile, a
// fallen hero has his death recorded and the tile left alone. The last test plays a complete call
// and then a second one on the same folder, so it also shows that the death reaches the file and
// is read back.
struct Ending : CallFixture {};

TEST_F(Ending, VictoryRewards) {
    call->grid.set_tile(50, 50, 'm');
    foe() = {"BEAST", 20, 40, -2, 10, 3, 25};
    hero().experience = 100;
    hero().gold = 7;
    hero().food = 35;
    hero().water = 4;
    // Food is rolled before water: the 0 leaves food at 35 and the 3 lifts water from 4 to 7.
    h.dice.will_roll(0, 3, 0);
    h.dice.will_roll(0, 3, 3);
    EXPECT_EQ(run("", combat::end_of_fight),
              "\r\nWell met, HERO" + std::string(36, ' ') +
                  "\r\nYou have slain the beast.\r\nThou art awarded:\r\n\r\n"
                  "130 experience.\r\n25 gold pieces.\r\n0 pieces of food.\r\n3 tankards of water.\r\n\r\n");
    EXPECT_EQ(hero().experience, 230);
    EXPECT_EQ(hero().gold, 32);
    EXPECT_EQ(hero().food, 35);
    EXPECT_EQ(hero().water, 7);
    EXPECT_EQ(call->grid.tile_at(50, 50), ' ');
}

TEST_F(Ending, RewardsPastTheFieldsRangeAreClamped) {
    foe() = {"BEAST", 20, 32000, 0, 10, 10, 500};
    // The award takes experience past 32767, as 32700 + 500 = 33200 does for gold; neither sum
    // would fit the 16-bit fields.
    hero().experience = 32000;
    hero().gold = 32700;
    h.dice.will_roll(0, 3, 3);
    h.dice.will_roll(0, 3, 3);
    run("", combat::end_of_fight);
    EXPECT_EQ(hero().experience, 32767);
    EXPECT_EQ(hero().gold, 32767);
}

TEST_F(Ending, DeathIsRecorded) {
    call->grid.set_tile(50, 50, 'M');
    hero().hit_points = -4;
    hero().calls_today = 7;
    hero().gold = 90;
    EXPECT_EQ(run("", combat::end_of_fight),
              "Alas, you have been terminated.\r\nReturn again tomorrow and try again.\r\n");
    EXPECT_EQ(hero().slain_by, 1);
    EXPECT_EQ(hero().calls_today, 2);
    EXPECT_EQ(hero().gold, 90);
    EXPECT_EQ(call->grid.tile_at(50, 50), 'M');
}

TEST(DeathOnAMonster, IsSavedAndTheNextEntryMakesANewCharacter) {
    Harness h;
    h.folder.write("map.dat", map_with({{14, 15, 'M'}}));
    h.folder.write("mon.dat", monster_file(100));
    auto hero = character("HERO", "JOHN SMITH", 15, 15);
    hero.hit_points = 1;
    hero.gold = 55;
    h.write_roster({{1, hero}});
    h.dice.will_roll(1, 200, 200);  // the map window at entry
    h.dice.will_roll(1, 10, 4);     // BEAST 4
    for (int value : {15, 15, 15}) h.dice.will_roll(10, 15, value);
    h.dice.will_roll(1, 1, 1);
    h.dice.will_roll(1, 50, 9);
    // The 1s are body areas, drawn from 1 to 7, and 20 and 50 are percentiles. The 50 hits for 3,
    // which takes the hero from 1 to -2.
    for (int roll : {1, 20, 1, 50}) h.dice.will_roll(1, roll == 1 ? 7 : 100, roll);  // a miss, then his hit
    h.type("n\r8\ra\r");
    EXPECT_EQ(h.run(), door::ExitStatus::normal);
    EXPECT_NE(h.received().find("You have encountered wandering BEAST 4."), std::string::npos);
    EXPECT_TRUE(
        h.received().ends_with("-2 pts remain.\r\n\r\nAlas, you have been terminated.\r\n"
                               "Return again tomorrow and try again.\r\nReturning to Test BBS\r\n"));
    auto saved = h.read_roster()[1];
    // The slayer stored for a death on a monster is the hero's own record number, which is why the
    // next entry names HERO himself.
    EXPECT_EQ(saved.slain_by, 1);
    EXPECT_EQ(saved.calls_today, 2);
    EXPECT_EQ(saved.hit_points, -2);
    EXPECT_EQ(saved.gold, 55);
    EXPECT_EQ(saved.map_y, 14);

    // Only the line is reset; the folder stays, so the second call reads what the first one saved.
    h.devices.line = {};
    h.type("n\r");
    h.run();
    EXPECT_NE(h.received().find("n\r\nThou hast been slain by  Serf HERO" + std::string(36, ' ') +
                                "\r\nYour crest is not in the Great Hall.\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace orv::test
