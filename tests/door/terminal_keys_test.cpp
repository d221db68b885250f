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

// At the command prompt of a telnet caller an arrow walks as its digit
// does: the same bytes to the caller, the same cell.
TEST(TerminalKeys, AnArrowWalksAtTheCommandPrompt) {
    std::string received[2];
    int row[2];
    const char* typed[] = {"8\r", "\x1b[A\r"};
    for (int n = 0; n < 2; ++n) {
        Harness h;
        h.write_roster({{3, character("ME", "JOHN SMITH", 50, 50)}});
        auto& call = h.ready_call();
        player::load_roster(call);
        call.slot = 3;
        for (int r = 1; r <= 100; ++r) call.grid.set_row(r, std::string(100, ' '));
        h.type(typed[n]);
        h.run_step([&] { game::command_prompt(call); });
        received[n] = h.received();
        row[n] = call.player().map_y;
    }
    EXPECT_EQ(row[1], 49);
    EXPECT_EQ(row[0], row[1]);
    EXPECT_EQ(received[1], received[0]);
    EXPECT_EQ(received[1].find("Pardon, sire?"), std::string::npos) << received[1];
}

}  // namespace
}  // namespace orv::test
