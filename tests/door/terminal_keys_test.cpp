// The keys terminals send as escape sequences, as the game reads them, and
// the command prompt walking the map with them.

#include <gtest/gtest.h>

#include "door/terminal_keys.hpp"
#include "game/command_loop.hpp"
#include "tests/support/harness.hpp"

namespace orv::test {
namespace {

using door::decode_terminal_keys;

TEST(TerminalKeys, ArrowsAndTheKeypadAreItsDigits) {
    struct Case {
        const char* terminal;
        std::string sent, read;
    } cases[] = {
        {"xterm arrows", "\x1b[A\x1b[B\x1b[D\x1b[C", "8246"},
        {"VT100 cursor keys in application mode", "\x1bOA\x1bOB\x1bOD\x1bOC", "8246"},
        {"xterm Home, End, PgUp, PgDn", "\x1b[H\x1b[F\x1b[5~\x1b[6~", "7193"},
        {"VT220 Home and End", "\x1b[1~\x1b[4~", "71"},
        {"SyncTERM End, PgUp, PgDn", "\x1b[K\x1b[V\x1b[U", "193"},
        {"the keypad in application mode", "\x1bOw\x1bOx\x1bOy\x1bOM", "789\r"},
        {"an arrow with a modifier", "\x1b[1;5A", "8"},
        {"Insert, F1 and a device report: dropped whole", "a\x1b[2~b\x1bOPc\x1b[?1;2cd", "abcd"},
        {"Alt and a key: dropped", "\x1bxy", "y"},
        {"no escape at all", "n;e\r", "n;e\r"},
    };
    for (const auto& c : cases) {
        std::string held;
        EXPECT_EQ(decode_terminal_keys(held, c.sent), c.read) << c.terminal;
        EXPECT_EQ(held, "") << c.terminal;
    }
    // A sequence cut between two reads of the line waits for its end.
    std::string held;
    EXPECT_EQ(decode_terminal_keys(held, "x\x1b["), "x");
    EXPECT_EQ(held, "\x1b[");
    EXPECT_EQ(decode_terminal_keys(held, "A\r"), "8\r");
    EXPECT_EQ(decode_terminal_keys(held, "\x1b"), "");
    EXPECT_EQ(decode_terminal_keys(held, "O"), "");
    EXPECT_EQ(decode_terminal_keys(held, "B"), "2");
}

// At the command prompt of a telnet caller each terminal's key walks as
// its digit does: the same bytes to the caller, the same cell; an unknown
// sequence before it is dropped whole.
TEST(TerminalKeys, EachTerminalsKeysWalkAtTheCommandPrompt) {
    struct Case {
        const char* terminal;
        std::string digit, sent;
    } cases[] = {
        {"xterm", "8", "\x1b[A"},
        {"VT100", "2", "\x1bOB"},
        {"SyncTERM End", "1", "\x1b[K"},
        {"SyncTERM PgUp", "9", "\x1b[V"},
        {"SyncTERM PgDn", "3", "\x1b[U"},
        {"VT220 Home", "7", "\x1b[1~"},
        {"Insert, then an arrow", "4", "\x1b[2~\x1b[D"},
    };
    auto walk = [](const std::string& typed, std::string& received) {
        Harness h;
        h.write_roster({{3, character("ME", "JOHN SMITH", 50, 50)}});
        auto& call = h.ready_call();
        player::load_roster(call);
        call.slot = 3;
        for (int r = 1; r <= 100; ++r) call.grid.set_row(r, std::string(100, ' '));
        h.type(typed + "\r");
        h.run_step([&] { game::command_prompt(call); });
        received = h.received();
        return std::pair{call.player().map_y, call.player().map_x};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terminal);
        std::string by_digit, by_key;
        const auto digit_cell = walk(c.digit, by_digit);
        EXPECT_NE(digit_cell, std::pair(std::int16_t{50}, std::int16_t{50}));
        EXPECT_EQ(walk(c.sent, by_key), digit_cell);
        EXPECT_EQ(by_key, by_digit);
        EXPECT_EQ(by_key.find("Pardon, sire?"), std::string::npos) << by_key;
    }
}

}  // namespace
}  // namespace orv::test
