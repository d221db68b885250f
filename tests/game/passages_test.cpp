// The way down and up, dungeon doors, and whole steps through game::take_step
// onto places and finds.

#include "game/passages.hpp"
#include "game/step.hpp"
#include "tests/support/call_fixture.hpp"

namespace orv::test {
namespace {

// Each test puts the hero beside a tile, sends a direction and an answer through game::take_step,
// and checks position, turns, grid and text. SetUp writes two characters and loads a level from
// two maps, the upper one first and the dungeon, filled with ':', second. Cells are given as row,
// column and tile, so 'D' at (50, 51) lies one step east of the hero and leads to the 'e' in the
// same cell below.
struct Passages : CallFixture {
    void SetUp() override {
        CallFixture::SetUp();
        auto other = character("OTHER", "JANE DOE", 45, 45);
        h.write_roster({{1, character("HERO", "JOHN SMITH", 50, 50)}, {2, other}});
        player::load_roster(*call);
        load_level(map_with({{50, 51, 'D'}, {40, 40, 't'}, {41, 41, 'M'}}),
                   map_with({{50, 50, ' '}, {50, 51, 'e'}, {50, 52, 'd'}}, ':'));
    }
    std::string step(const std::string& replies) {
        return run(replies, [](combat::Call& c) { game::take_step(c); });
    }
};

TEST_F(Passages, DownAndUpOnOneLineAndTheFindsRenewed) {
    call->grid.set_tile(40, 40, ' ');
    call->grid.set_tile(41, 41, ' ');
    // Coming back up must draw the marker from the roster as it is then, at row 44, not where it
    // stood at the first load.
    call->roster[2].map_y = 44;  // moved since the level was loaded
    std::string got = step("e\ry\r");
    EXPECT_NE(got.find("Dost thou enter? <Y/N>y\r\n\r\nThe massive door opens slowly..........."
                       "Welcome to the dank, dark underworld.\r\n\r\n#############\r\n"),
              std::string::npos);
    EXPECT_EQ(hero().in_dungeon, 1);
    EXPECT_EQ(hero().turns, 50);
    EXPECT_EQ(call->grid.tile_at(50, 52), 'd');
    EXPECT_EQ(call->grid.tile_at(45, 45), ':');  // no markers below

    // Stepping off the exit onto open floor costs the one turn; going down cost none. The next
    // step east then meets the 'e' again.
    step("w\r");
    EXPECT_EQ(hero().turns, 49);
    got = step("e\ry\r");
    EXPECT_NE(got.find("The massive door opens slowly...........The fresh air greets you.\r\n"), std::string::npos);
    EXPECT_EQ(hero().in_dungeon, 0);
    EXPECT_EQ(call->grid.tile_at(40, 40), 't');
    EXPECT_EQ(call->grid.tile_at(41, 41), 'M');
    EXPECT_EQ(call->grid.tile_at(44, 45), 'A');
    EXPECT_EQ(hero().map_y, 50);
    EXPECT_EQ(hero().map_x, 51);
}

// The door opens only when the roll is below the dexterity: 99 against 100 opens it, 100 against
// 100 does not. Opening blanks the tile and moves the hero onto it.
TEST_F(Passages, DoorTest) {
    struct Case {
        int dexterity, roll;
        const char* line;
        int column_after;
        char door_after;
    } cases[] = {{201, 200, "It opens easily.", 52, ' '},
                 {1, 1, "It appears to be locked!", 51, 'd'},
                 {100, 100, "It appears to be locked!", 51, 'd'},
                 {100, 99, "It opens easily.", 52, ' '}};
    // Set before load_level, because the 'd' is only in the second map.
    hero().in_dungeon = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        load_level(map_with({}), map_with({{50, 52, 'd'}}));
        hero().map_x = 51;
        hero().dexterity = static_cast<std::int16_t>(c.dexterity);
        h.dice.will_roll(1, 200, c.roll);
        std::string got = step("e\ry\r");
        EXPECT_NE(got.find("Dost thou enter? <Y/N>y\r\n\r\n" + std::string(c.line) + "\r\n\r\n#############"),
                  std::string::npos)
            << c.dexterity;
        EXPECT_EQ(hero().map_x, c.column_after);
        EXPECT_EQ(call->grid.tile_at(50, 52), c.door_after);
    }
}

TEST_F(Passages, DecliningADoorLeavesTheCharacterBeforeIt) {
    hero().in_dungeon = 1;
    load_level(map_with({}), map_with({{50, 52, 'd'}}));
    hero().map_x = 51;
    // The window must still appear after a refusal with the automatic map off.
    call->auto_map = 0;
    std::string got = step("e\rn\r");
    EXPECT_EQ(hero().map_x, 51);
    EXPECT_EQ(call->grid.tile_at(50, 52), 'd');
    EXPECT_NE(got.find("<Y/N>n\r\n\r\n\r\n#############"), std::string::npos);
}

// The text ends right after the answer, so no window follows a find.
TEST_F(Passages, FindsAndPlacesCostNoTurnAndFindsShowNoMap) {
    call->grid.set_tile(49, 50, 't');
    std::string got = step("n\rn\r");
    EXPECT_EQ(hero().turns, 50);
    EXPECT_TRUE(got.ends_with("Do you try to open it?n\r\n"));
}

TEST(ResumeBelow, ACallThatEndsInTheDungeonResumesThere) {
    Harness h;
    h.folder.write("map.dat", map_with({{15, 16, 'D'}}));
    h.folder.write("dun1.dat", map_with({{15, 15, ' '}, {15, 16, 'e'}}, ':'));
    h.write_roster({{1, character("HERO", "JOHN SMITH", 15, 15)}});
    // East onto the 'D' and down, one step west, then the call is ended from below.
    h.type("n\r6\ry\r4\rc\ry\r");
    EXPECT_EQ(h.run(), door::ExitStatus::normal);
    EXPECT_EQ(h.read_roster()[1].in_dungeon, 1);
    // A fresh line for the second call, whose first window must show the dungeon's ':' cells.
    h.devices.line = {};
    h.type("n\r");
    h.run();
    EXPECT_NE(h.received().find("Locked on, sending NOW.\r\n\r\n#############\r\n#:::::::::::#\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace orv::test
