// A whole remote call, byte for byte as the caller's terminal receives it.

#include <gtest/gtest.h>

#include "tests/support/harness.hpp"

namespace orv::test {
namespace {

// The carriage return goes out before the colour reset and the line feed after it, so a plain line
// end would not match. An empty line carries both sequences too.
std::string coloured_line(const std::string& sequence, const std::string& text) {
    return "\x1b[" + sequence + "m" + text + "\r\x1b[0m\n";
}

TEST(Transcript, KnownCallerWithColourEntersTheWorld) {
    Harness h;
    // From row 12, column 13 the window covers rows 9 to 15 and columns 8 to 18. The M at 15,18
    // lies in its last corner, so its absence below comes from the sight roll of 150 against an
    // intelligence of 5, not from distance.
    h.folder.write("map.dat", map_with({{10, 13, 'T'}, {12, 14, 'W'}, {12, 15, 'W'}, {14, 9, '^'}, {15, 18, 'M'}}));
    auto john = character("SIR JOHN", "JOHN SMITH", 12, 13);
    john.intelligence = 5;
    h.write_roster({{1, john}});
    h.dice.will_roll(1, 200, 150);  // the sight roll hides the M
    // The y answers the colour question and the x the first command prompt. Nothing is typed after
    // that, so the call ends as a lost carrier.
    h.type("y\rx\r");
    EXPECT_EQ(h.run(), door::ExitStatus::carrier_lost);

    const std::string white = "37;40", map = "31;40", blue = "34;40";
    // This question comes before colour is chosen, so it has no colour sequences.
    std::string expected = "Do you want color graphics? <Y/N>y\r\n";
    expected += coloured_line(white, "Teleporting to Orvanth. ");
    expected += coloured_line(white, "Contact made.");
    expected += coloured_line(white, "Please wait while we align the transmitter.");
    expected += coloured_line(white, "");
    expected += "\x1b[37;40mEstablishing beam trajectory.\x1b[0m";
    // Each dot is sent by itself with its own colour and reset, and no line end comes before the
    // text that follows.
    for (int dot = 0; dot < 10; ++dot) expected += "\x1b[37;40m.\x1b[0m";
    expected += coloured_line(white, "Locked on, sending NOW.");
    expected += coloured_line(white, "");
    expected += coloured_line(map, "#############");
    expected += coloured_line(map, "#           #");
    expected += coloured_line(map, "#     T     #");
    expected += coloured_line(map, "#           #");
    expected += coloured_line(map, "#     PWW   #");
    expected += coloured_line(map, "#           #");
    expected += coloured_line(map, "# ^         #");
    expected += coloured_line(map, "#           #");
    expected += coloured_line(map, "#############");
    expected += coloured_line(map, "World Co-ords");
    expected += coloured_line(map, " X: 13 Y: 12");
    expected += coloured_line(map, " Turns = 50");
    expected += coloured_line(blue, "");
    expected += "\x1b[34;40mCommand <?CEFHLMQSTV> \x1b[0m";
    expected += 'x';  // not "x" + text: g++ 12 -O3 warns falsely (-Wrestrict) on that
    expected += coloured_line(blue, "") + coloured_line(blue, "Pardon, sire?");
    // Only the start of the call is compared, up to the first line of the help. The length is
    // checked first, so a call that stops early fails here.
    ASSERT_GE(h.received().size(), expected.size());
    EXPECT_EQ(h.received().substr(0, expected.size()), expected);
}

}  // namespace
}  // namespace orv::test
