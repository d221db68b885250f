// Whole calls on the sample world through the built door: a fight, and a
// round of the town, the bank and camp.

#include <gtest/gtest.h>

#include "player/roster.hpp"
#include "tests/e2e/door_call.hpp"
#include "tests/support/harness.hpp"

namespace orv::e2e {
namespace {

// A folder whose Herodb holds the caller's character at (row, column) of the
// sample world.
void place_hero(const test::TempFolder& folder, const player::PlayerState& hero) {
    prepare_remote_folder(folder.path());
    folder.write("Herodb", test::roster_bytes({{1, hero}}));
}

void enter(DoorProcess& door) {
    door.read_until("Do you want color graphics? <Y/N>");
    door.send("n\r");
    door.read_until("Command <?CEFHLMQSTV> ");
}

TEST(WorldCall, AFightOnTheSampleWorldIsSaved) {
    test::TempFolder folder;
    auto hero = test::character("HERO", "JOHN SMITH", 16, 25);  // the road west of a monster
    hero.strength = hero.dexterity = 200;
    hero.constitution = hero.hit_points = 30000;
    hero.gold = 10;
    place_hero(folder, hero);
    DoorProcess door(folder.path(), {"1"});
    enter(door);
    door.send("6\r");
    door.read_until("<A>ttack, <B>ribe, <C>ast, <F>lee, or <S>tatus, Sire? ");
    door.send("a\r");
    door.read_until("Well met, HERO");
    door.read_until("Command <?CEFHLMQSTV> ");
    door.send("c\ry\r");
    door.read_until("Returning to Test BBS");
    EXPECT_EQ(door.wait_exit(), 0);
    EXPECT_NE(door.received().find("You have encountered wandering "), std::string::npos);
    auto saved = player::read_roster_file(folder.file("Herodb")).slots[1];
    EXPECT_EQ(saved.map_x, 26);
    EXPECT_GT(saved.experience, 30);
    EXPECT_GT(saved.gold, 10);
    EXPECT_EQ(saved.slain_by, 0);
}

TEST(WorldCall, TownBankAndCampAreSaved) {
    test::TempFolder folder;
    auto hero = test::character("HERO", "JOHN SMITH", 13, 14);  // on the road south of the town
    hero.gold = 100;
    hero.food = 10;
    place_hero(folder, hero);
    DoorProcess door(folder.path(), {"1"});
    enter(door);
    door.send("8\r");
    door.read_until("Dost thou enter? <Y/N>");
    door.send("y\rf\r5\rl\r");
    door.read_until("Command <?CEFHLMQSTV> ");
    door.send("2;2;2;2;1;1\r");
    door.read_until("You have arrived at a Bank.");
    door.read_until("Dost thou enter? <Y/N>");
    door.send("y\rd\r40\r");
    door.read_until("Thank you for banking on Orvanth.");
    door.read_until("Command <?CEFHLMQSTV> ");
    door.send("9\rc\ry\r");
    door.read_until("Returning to Test BBS");
    EXPECT_EQ(door.wait_exit(), 0);
    EXPECT_NE(door.received().find("Food costs 1 gp per  2 days."), std::string::npos);
    auto saved = player::read_roster_file(folder.file("Herodb")).slots[1];
    EXPECT_EQ(saved.gold, 55);
    EXPECT_EQ(saved.bank_gold, 40);
    // 10 + 10 bought, less three steps on open ground (the start cell is cleared at entry)
    EXPECT_EQ(saved.food, 17);
    EXPECT_EQ(saved.map_y, 17);
    EXPECT_EQ(saved.map_x, 13);
}

// The sample dungeon's own markers (an A at row 77, column 34) meet nobody
// and stay: each step onto one costs a ration, and no Hide is taken there.
TEST(WorldCall, TheDungeonsOwnMarkersStay) {
    test::TempFolder folder;
    auto hero = test::character("HERO", "JOHN SMITH", 77, 35);
    hero.in_dungeon = 1;
    hero.food = 35;
    place_hero(folder, hero);
    DoorProcess door(folder.path(), {"1"});
    enter(door);
    door.send("4\r6\r4\rh\ry\r");
    door.read_until("You may not dematerialize here.");
    door.read_until("Command <?CEFHLMQSTV> ");
    door.send("6\rc\ry\r");
    door.read_until("Returning to Test BBS");
    EXPECT_EQ(door.wait_exit(), 0);
    EXPECT_EQ(door.received().find("You meet"), std::string::npos);
    EXPECT_EQ(player::read_roster_file(folder.file("Herodb")).slots[1].food, 33);
}

}  // namespace
}  // namespace orv::e2e
