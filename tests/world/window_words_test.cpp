// The map window in words, for a screen reader: each of the eight ways
// nearest first, then what else is in sight.

#include <gtest/gtest.h>

#include "tests/support/harness.hpp"
#include "world/window_words.hpp"

namespace orv::test {
namespace {

TEST(WindowWords, EachWayNearestFirstThenTheRest) {
    // The character at the centre; a Town east of him, a monster one row up
    // and two over (on no line of the eight), the world's edge two north.
    std::vector<std::string> rows = {
        std::string(11, '\0'), std::string(11, '\0'), "    ?  m   ", "     PT?? ^",
        "   A  t    ",         "     ?     ",         "     ?    $",
    };
    std::vector<std::string> expected = {
        "North: the edge of the world 2.",
        "North-east: the edge of the world 2.",
        "East: Town 1, heavy ground 2 to 3, impassable ground 5.",
        "South-east: a chest 1.",
        "South: heavy ground 2 to 3.",
        "South-west: open ground.",
        "West: open ground.",
        "North-west: heavy ground 1, the edge of the world 2.",
        "Also in sight: a monster 1 north 2 east, a character 1 south 2 west,",
        " Bank 3 south 5 east.",
    };
    EXPECT_EQ(world::window_in_words(rows), expected);
}

TEST(WindowWords, ALongLineIsWrappedForTheScreen) {
    std::vector<std::string> rows(7, std::string(11, ' '));
    rows[3] = "?m?m?P?m?m?";
    for (int row : {0, 1, 2, 4, 5, 6}) rows[static_cast<std::size_t>(row)] = "m?m?m m?m?m";
    auto lines = world::window_in_words(rows);
    for (const auto& line : lines) EXPECT_LE(line.size(), 79u) << line;
    ASSERT_GT(lines.size(), 9u);
    EXPECT_EQ(lines[8].substr(0, 15), "Also in sight: ");
    EXPECT_EQ(lines.back().back(), '.');
}

// A call in plain mode to Camp: the window in words names the town beside
// him, and no colour is sent though he asked for it.
TEST(WindowWords, APlainCallToCamp) {
    Harness h;
    h.arguments = {"1", "--plain"};
    h.folder.write("map.dat", map_with({{40, 41, 'T'}}));
    h.folder.write("dun1.dat", map_with({}));
    h.write_roster({{1, character("HERO", "JOHN SMITH", 40, 40)}});
    h.write_door_files();
    h.type("y\rc\ry\r");
    EXPECT_EQ(h.run(), door::ExitStatus::normal);
    const std::string& got = h.received();
    EXPECT_NE(got.find("Locked on, sending NOW.\r\n\r\nNorth: open ground.\r\nNorth-east: open ground.\r\n"
                       "East: Town 1.\r\n"),
              std::string::npos)
        << got;
    EXPECT_NE(got.find("World Co-ords\r\n X: 40 Y: 40\r\n"), std::string::npos);
    EXPECT_EQ(got.find("#####"), std::string::npos);
    EXPECT_EQ(got.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace orv::test
