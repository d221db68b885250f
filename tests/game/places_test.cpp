// Arriving at a place: its announcement and colour, the "?NY" question, and
// the map window when the caller walks on.

#include "game/places.hpp"
#include "tests/support/call_fixture.hpp"
#include "world/tiles.hpp"

namespace orv::test {
namespace {

struct Places : CallFixture {
    std::string arrive(char tile, const std::string& replies) {
        return run(replies, [&](combat::Call& c) { game::arrive_at_place(c, *world::tile_for(tile)); });
    }
};

const std::string window_top = "\r\n#############\r\n";

TEST_F(Places, AnnouncementsAndTheirColours) {
    struct Case {
        char tile;
        const char* name;
        const char* colour;  // the sequence of the announcement
    } cases[] = {{'H', "Homestead.", "35;40"}, {'T', "Town.", "33;40"},    {'C', "City.", "38;40"},
                 {'@', "Fortress.", "36;40"},  {'D', "Dungeon.", "31;40"}, {'B', "Covered Bridge.", "37;40"},
                 {'$', "Bank.", "32;40"},      {'e', "Exit.", "37;40"},    {'d', "Door.", "37;40"}};
    call->output.colour_on = true;
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        call->output.text_colour = 7;
        std::string got = arrive(c.tile, "n\r");
        EXPECT_EQ(got.substr(0, got.find("Dost")), "\x1b[" + std::string(c.colour) + "mYou have arrived at a " +
                                                       c.name + "\r\x1b[0m\n\x1b[" + c.colour + "m\r\x1b[0m\n\x1b[" +
                                                       c.colour + "m")
            << c.tile;
    }
}

TEST_F(Places, TheQuestionOnNY) {
    const std::string ask = "You have arrived at a Covered Bridge.\r\n\r\nDost thou enter? <Y/N>";
    EXPECT_TRUE(arrive('B', "\ryn\r?\rny\r")
                    .starts_with(ask + "\r\n\r\nPardon, sire?\r\n\r\n" + ask + "yn\r\n\r\nPardon, sire?\r\n\r\n" + ask +
                                 "?\r\n\r\nPardon, sire?\r\n\r\n" + ask + "ny\r\n\r\n" + window_top));
    // "N" shows the map window even with the automatic map off; so does the
    // bridge, which has nothing behind it.
    call->auto_map = 0;
    for (const char* reply : {"n\r", "y\r"}) {
        std::string got = arrive('B', reply);
        EXPECT_NE(got.find(std::string(reply).substr(0, 1) + "\r\n\r\n" + window_top), std::string::npos) << reply;
        EXPECT_FALSE(ended.has_value());
    }
}

}  // namespace
}  // namespace orv::test
