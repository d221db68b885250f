// The caller's terminal's character set: the game's CP437 bytes as a UTF-8
// or an ASCII terminal shows them, and a UTF-8 terminal's typing back.

#include <gtest/gtest.h>

#include "door/charset.hpp"
#include "door/input.hpp"
#include "door/output.hpp"
#include "tests/support/harness.hpp"

namespace orv::test {
namespace {

using door::Charset;

TEST(Charset, EachSetShowsTheGamesBytes) {
    struct Case {
        std::string bytes;
        Charset charset;
        std::string shown;
    } cases[] = {
        {"\x80MILE", Charset::cp437, "\x80MILE"},
        {"\x80MILE", Charset::utf8, "\xC3\x87MILE"},
        {"\x80MILE", Charset::ascii, "CMILE"},
        {"\xC4\xB3\xDB\xE1", Charset::utf8, "\xE2\x94\x80\xE2\x94\x82\xE2\x96\x88\xC3\x9F"},
        {"\xC4\xB3\xDB\xE1", Charset::ascii, "-|#B"},
        {"\xFF\x9B", Charset::utf8, "\xC2\xA0\xC2\xA2"},
        {"\x1b[31;40mA\r\n\x7f", Charset::utf8, "\x1b[31;40mA\r\n\x7f"},  // below 128: as ever
    };
    for (const auto& c : cases) EXPECT_EQ(door::to_terminal(c.charset, c.bytes), c.shown) << c.bytes;
    // Every byte above 127 comes back from its UTF-8 as itself, and an ASCII
    // look-alike is always below 128.
    std::string all;
    for (int b = 128; b < 256; ++b) all += static_cast<char>(b);
    std::string held;
    EXPECT_EQ(door::from_terminal(Charset::utf8, held, door::to_terminal(Charset::utf8, all)), all);
    for (char c : door::to_terminal(Charset::ascii, all)) EXPECT_LT(static_cast<unsigned char>(c), 128);
}

TEST(Charset, NamesAHostMayWrite) {
    struct Case {
        const char* name;
        std::optional<Charset> charset;
    } cases[] = {
        {"IBM437", Charset::cp437},   {"cp437", Charset::cp437},    {"UTF-8", Charset::utf8},
        {"utf8", Charset::utf8},      {"US-ASCII", Charset::ascii}, {"ascii", Charset::ascii},
        {"ISO-8859-1", std::nullopt}, {"", std::nullopt},           {"UTF-16", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(door::charset_named(c.name), c.charset) << c.name;
}

TEST(Charset, AUtf8TerminalsTypingIsTheGamesBytes) {
    Harness h;
    auto& call = h.ready_call();
    call.state.charset = Charset::utf8;
    // Ç cut between two reads of the line, then the euro, which CP437 lacks.
    h.type("a\xC3");
    h.devices.on_wait.push_back([&] {
        h.type(
            "\x87\xE2\x82\xAC\xFF"
            "b\r");
    });
    EXPECT_EQ(door::get_reply(call),
              "A\x80"
              "B");
    EXPECT_EQ(h.received(),
              "a\xC3\x87"
              "b\r\n");

    Harness ascii;
    auto& plain = ascii.ready_call();
    plain.state.charset = Charset::ascii;
    ascii.type("x\x80y\r");
    EXPECT_EQ(door::get_reply(plain), "XY");
}

// A whole call from the colour question to Camp: the same bytes in every
// set, since nothing it says lies above 127; a name with 0x80 in each.
TEST(Charset, AnAsciiCallIsByteForByteTheSameInEverySet) {
    std::string first;
    for (const char* set : {"cp437", "utf-8", "ascii"}) {
        SCOPED_TRACE(set);
        Harness h;
        h.arguments = {"1", "--charset", set};
        h.folder.write("map.dat", map_with({}));
        h.folder.write("dun1.dat", map_with({}));
        h.write_roster();
        h.write_door_files();
        h.type("n\rhero\rh\rq\rc\ry\r");
        EXPECT_EQ(h.run(), door::ExitStatus::normal);
        if (first.empty()) first = h.received();
        else EXPECT_EQ(h.received(), first);
        ASSERT_GT(first.size(), 500u);
    }
    for (const auto& [set, shown] : {std::pair{Charset::cp437, std::string("\x80MILE\r\n")},
                                     std::pair{Charset::utf8, std::string("\xC3\x87MILE\r\n")},
                                     std::pair{Charset::ascii, std::string("CMILE\r\n")}}) {
        Harness h;
        auto& call = h.ready_call();
        call.state.charset = set;
        door::send_line(call, "\x80MILE");
        EXPECT_EQ(h.received(), shown);
    }
}

}  // namespace
}  // namespace orv::test
