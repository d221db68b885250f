// Bytes from a damaged or hand-edited file never reach a caller's screen as
// control codes, and a position off the map is brought back onto it.

#include <gtest/gtest.h>

#include "game/command_loop.hpp"
#include "player/screens.hpp"
#include "tests/support/harness.hpp"

namespace orv::test {
namespace {

TEST(ShownBytes, NamesAndMapBytesFromFiles) {
    Harness h;
    // Both names hold escape and bell bytes among printable ones. The printable part must come
    // through, so that a bad name is still recognisable.
    auto hero = character("EVIL\x1b[2J\x07", "JOHN SMITH", 15, 15);
    auto slayer = character("\x1b]0;PWNED\x07", "X", 1, 1);
    hero.slain_by = 2;
    h.write_roster({{1, hero}, {2, slayer}});
    // These cells lie in the row just above the hero at row 15, column 15, so they fall within his
    // first view of the map.
    h.folder.write("map.dat", map_with({{14, 15, '\x1b'}, {14, 16, '\x7f'}, {14, 14, '\x01'}}));
    h.type("n\r");
    h.run();
    // One question mark stands for each control byte, which keeps the length of the name; the rest
    // of the sequence is harmless as plain text.
    EXPECT_NE(h.received().find("Thou hast been slain by  Serf ?]0;PWNED?"), std::string::npos);
    EXPECT_EQ(h.received().find('\x1b'), std::string::npos);

    auto& call = h.ready_call();
    player::load_roster(call);
    call.slot = 1;
    call.player().slain_by = 0;
    // A new line has received nothing, so the next searches cannot match text from the step
    // before.
    h.devices.line = {};
    h.run_step([&] { player::show_status(call); });
    EXPECT_NE(h.received().find("Name         : EVIL?[2J?"), std::string::npos);
    h.devices.line = {};
    h.run_step([&] { game::enter_world(call); });
    // Columns 14 to 16 appear as three question marks right above the P at column 15.
    EXPECT_NE(h.received().find("\r\n#    ???    #\r\n#     P     #\r\n"), std::string::npos);
    EXPECT_EQ(h.received().find('\x1b'), std::string::npos);
    EXPECT_EQ(h.received().find('\x7f'), std::string::npos);
}

TEST(ShownBytes, APositionOffTheMapIsBroughtToItsNearestCell) {
    struct Case {
        // Row and column are limited separately to 1 through 100: (-300, -4) becomes (1, 1), and
        // (101, 32767) becomes (100, 100). A position already on the map, such as (7, 8), stays.
        int row, column, row_after, column_after;
    } cases[] = {{0, 50, 1, 50}, {-300, -4, 1, 1}, {101, 32767, 100, 100}, {50, 0, 50, 1}, {7, 8, 7, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        Harness h;
        h.folder.write("map.dat", map_with({}));
        auto hero = character("HERO", "JOHN SMITH", c.row, c.column);
        h.write_roster({{1, hero}});
        h.type("n\rc\ry\r");
        EXPECT_EQ(h.run(), door::ExitStatus::normal);
        // Read back from the file, so the corrected position must have been saved and not just
        // used on screen.
        auto saved = h.read_roster()[1];
        EXPECT_EQ(saved.map_y, c.row_after) << c.row;
        EXPECT_EQ(saved.map_x, c.column_after) << c.column;
    }
}

}  // namespace
}  // namespace orv::test
