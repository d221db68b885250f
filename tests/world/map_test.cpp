/*
 * Loads map files into the grid and checks both the cells and the window drawn around the
 * character. For the window tests stand() places the character, loads the map and clears the
 * output, so that window_lines() splits the window's text alone. The overlay tests load a roster
 * and choose a slot before load_map, because the marks of other characters and homesteads are laid
 * on the grid during the load. The last tests cover a map file that is short or absent.
 */
#include <gtest/gtest.h>

#include "door/output.hpp"
#include "tests/support/harness.hpp"
#include "world/map_view.hpp"

namespace orv::test {
namespace {

struct MapWindow : ::testing::Test {
    Harness h;
    world::Call* call = nullptr;
    void SetUp() override { call = &h.ready_call(); }
    void stand(int row, int column, const std::string& map) {
        call->player() = character("ME", "JOHN SMITH", row, column);
        h.folder.write("map.dat", map);
        world::load_map(*call);
        // Loading prints ten dots with no line end. Left in place, they would run into the first
        // line that window_lines() returns.
        h.devices.line.received.clear();
    }
    // Cuts the text at each line end and drops whatever follows the last one. The window opens
    // with a line end, so index 0 is an empty line, index 1 the top border and index 5 the
    // character's own row.
    std::vector<std::string> window_lines() {
        std::vector<std::string> lines;
        const std::string& text = h.received();
        for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
};

TEST_F(MapWindow, NorthWestCorner) {
    // The window reaches 3 rows and 5 columns to each side. From row 2, column 3 it covers rows -1
    // to 5 and columns -2 to 8, so two rows and three columns lie off the map and are drawn blank.
    stand(2, 3, map_with({}, '?'));
    world::show_map(*call);
    auto lines = window_lines();
    std::vector<std::string> expected = {
        "",
        "#############",
        "#           #",
        "#           #",
        "#   ????????#",
        "#   ??P?????#",
        "#   ????????#",
        "#   ????????#",
        "#   ????????#",
        "#############",
        "World Co-ords",
        " X: 3 Y: 2",
        " Turns = 50",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(call->output.text_colour, 4);
}

TEST_F(MapWindow, SouthEastCorner) {
    stand(99, 100, map_with({}, '?'));
    call->player().turns = -1;
    world::show_map(*call);
    auto lines = window_lines();
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[2], "#??????     #");
    EXPECT_EQ(lines[5], "#?????P     #");
    EXPECT_EQ(lines[6], "#??????     #");
    EXPECT_EQ(lines[7], "#           #");
    EXPECT_EQ(lines[8], "#           #");
    EXPECT_EQ(lines[11], " X: 100 Y: 99");
    EXPECT_EQ(lines[12], " Turns = -1");
}

TEST_F(MapWindow, SightRollDecidesTheHiddenMonsters) {
    struct Case {
        int intelligence, sight;
        const char* row;
    } cases[] = {
        {15, 15, "#   M P   m:#"}, {15, 16, "#     P   m:#"}, {200, 200, "#   M P   m:#"}, {0, 1, "#     P   m:#"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        h.devices.line.received.clear();
        stand(50, 50, map_with({{50, 48, 'M'}, {50, 54, 'm'}, {50, 55, 's'}}));
        call->player().intelligence = static_cast<std::int16_t>(c.intelligence);
        h.dice.will_roll(1, 200, c.sight);
        world::show_map(*call);
        EXPECT_EQ(window_lines()[5], c.row) << c.intelligence << " " << c.sight;
    }
}

TEST_F(MapWindow, LoadingPrintsTenDotsAndClearsTheOwnCell) {
    call->player() = character("ME", "JOHN SMITH", 20, 30);
    h.folder.write("map.dat", map_with({{20, 30, 't'}, {21, 30, 't'}}));
    world::load_map(*call);
    EXPECT_EQ(h.received(), "..........");
    // The tile under the character is blanked on loading, while the same tile one row south stays.
    EXPECT_EQ(call->grid.tile_at(20, 30), ' ');
    EXPECT_EQ(call->grid.tile_at(21, 30), 't');
}

// Marks go down in slot order and a later one replaces an earlier one. Another character gives A,
// or a when hidden, its homestead *, and the player's own homestead @. A slain character leaves
// neither mark. At 12,12 the hidden slot 7 therefore covers slot 6, and the result is a.
TEST_F(MapWindow, OverlayOfOtherCharactersAndHomesteads) {
    auto me = character("ME", "JOHN SMITH", 20, 30);
    me.home_y = 22;
    me.home_x = 22;
    auto camper = character("CAMPER", "A", 5, 5);
    camper.home_y = 6;
    camper.home_x = 6;
    auto hider = character("HIDER", "B", 7, 7);
    hider.hidden = 1;
    auto dead = character("DEAD", "C", 8, 8);
    dead.slain_by = 4;
    dead.home_y = 9;
    dead.home_x = 9;
    auto below = character("BELOW", "D", 11, 11);
    // Being in the dungeon does not keep another character off the surface map: 11,11 is still
    // expected to hold A.
    below.in_dungeon = 1;
    auto twin_low = character("LOW", "E", 12, 12);
    auto twin_high = character("HIGH", "F", 12, 12);
    twin_high.hidden = 1;
    auto home_over = character("HOMER", "G", 13, 14);
    home_over.home_y = 5;
    home_over.home_x = 5;
    h.write_roster(
        {{1, camper}, {2, hider}, {3, dead}, {4, me}, {5, below}, {6, twin_low}, {7, twin_high}, {8, home_over}});
    player::load_roster(*call);
    call->slot = 4;
    h.folder.write("map.dat", map_with({{20, 30, 'T'}}));
    world::load_map(*call);
    auto& grid = call->grid;
    EXPECT_EQ(grid.tile_at(5, 5), '*');  // slot 8's homestead after slot 1's marker
    EXPECT_EQ(grid.tile_at(6, 6), '*');
    EXPECT_EQ(grid.tile_at(7, 7), 'a');
    EXPECT_EQ(grid.tile_at(8, 8), ' ');
    EXPECT_EQ(grid.tile_at(9, 9), ' ');
    EXPECT_EQ(grid.tile_at(11, 11), 'A');
    EXPECT_EQ(grid.tile_at(12, 12), 'a');
    EXPECT_EQ(grid.tile_at(13, 14), 'A');
    EXPECT_EQ(grid.tile_at(20, 30), ' ');
    EXPECT_EQ(grid.tile_at(22, 22), '@');
    EXPECT_EQ(grid.tile_at(1, 1), ' ');  // free slots stand at 0,0 and mark nothing
}

TEST_F(MapWindow, DungeonHasNoOverlay) {
    auto me = character("ME", "JOHN SMITH", 20, 30);
    me.in_dungeon = 1;
    h.write_roster({{1, me}, {2, character("OTHER", "X", 21, 30)}});
    player::load_roster(*call);
    call->slot = 1;
    // A character in the dungeon gets its cells from dun1.dat. Here the load leaves them as they
    // are: its own cell keeps the e and the neighbour at 21,30 is not marked.
    h.folder.write("dun1.dat", map_with({{20, 30, 'e'}}, ':'));
    world::load_map(*call);
    EXPECT_EQ(call->grid.tile_at(20, 30), 'e');
    EXPECT_EQ(call->grid.tile_at(21, 30), ':');
}

TEST_F(MapWindow, ShortMapFileLeavesTheRestImpassable) {
    call->player() = character("ME", "JOHN SMITH", 1, 1);
    // 150 bytes fill row 1 and the first 50 cells of row 2, so 2,50 is the last cell read and 2,51
    // the first missing one. The ten dots are printed all the same.
    h.folder.write("map.dat", std::string(150, ' '));
    world::load_map(*call);
    EXPECT_EQ(h.received(), "..........");
    EXPECT_EQ(call->grid.tile_at(2, 50), ' ');
    EXPECT_EQ(call->grid.tile_at(2, 51), world::missing_cell);
    EXPECT_EQ(call->grid.tile_at(50, 50), world::missing_cell);
    ASSERT_EQ(h.devices.system_log.size(), 1u);
    EXPECT_EQ(h.devices.system_log[0],
              h.folder.file("map.dat") + " is 150 bytes; a map file holds 10000, so its missing cells are impassable");

    // A full file of 100 by 100 cells must add nothing to the log, so the line from the short file
    // is cleared first.
    h.devices.system_log.clear();
    h.folder.write("map.dat", map_with({}));
    world::load_map(*call);
    EXPECT_TRUE(h.devices.system_log.empty());
}

TEST_F(MapWindow, MissingMapFileIsFileNotFound) {
    call->player() = character("ME", "JOHN SMITH", 1, 1);
    // An absent file ends the step as a logged failure instead of giving an empty grid, and error
    // 53 is written to ERRORS.DOR.
    EXPECT_EQ(h.run_step([&] { world::load_map(*call); }), door::ExitStatus::logged_failure);
    EXPECT_EQ(h.folder.read("ERRORS.DOR").substr(0, 11), "Error > 53 ");
}

}  // namespace
}  // namespace orv::test
