/*
 * These tests fix what send_line, send_text and send_blank put on the caller's line and what they
 * mirror on the local screen. Both sides depend on the call's state: colour_on adds escape
 * sequences for the caller and sets the screen colours, snoop_on decides whether a remote call is
 * mirrored, and local mode sends nothing to the line. Each test sets these fields on a ready call
 * and then compares the exact bytes with h.received() and the console. A lost carrier ends the
 * call during output, so those sends go through run_step.
 */
#include <gtest/gtest.h>

#include "door/output.hpp"
#include "tests/support/harness.hpp"

namespace orv::test {
namespace {

const std::string esc = "\x1b";

TEST(Output, ByteOrderWithAndWithoutColour) {
    // With colour on, the order of bytes differs by operation: a line end has the reset between \r
    // and \n, while a prompt has it straight after the text.
    struct Case {
        bool colour;
        int operation;  // 0 send_line, 1 send_text, 2 send_blank
        const char* bytes;
    } cases[] = {
        {false, 0, "Hello\r\n"},
        {false, 1, "Prompt? "},
        {false, 2, "\r\n"},
        {true, 0, "\x1b[34;40mHello\r\x1b[0m\n"},
        {true, 1, "\x1b[34;40mPrompt? \x1b[0m"},
        {true, 2, "\x1b[34;40m\r\x1b[0m\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        Harness h;
        auto& call = h.ready_call();
        call.output.colour_on = c.colour;
        // Set in the cases without colour too, which shows that text_colour has no effect on the
        // bytes while colour_on is false.
        call.output.text_colour = 4;
        if (c.operation == 0) door::send_line(call, "Hello");
        if (c.operation == 1) door::send_text(call, "Prompt? ");
        if (c.operation == 2) door::send_blank(call);
        EXPECT_EQ(h.received(), c.bytes);
    }
}

TEST(Output, ColourSequenceUsesTheFirstDigit) {
    // The digit after the 3 or 4 is the first decimal digit of the colour, so 14 gives 31 and 8
    // gives 38. Text colour 0 is replaced by 7. Equal colours, such as 3 on 3, put the background
    // back to 0. The test for equality uses the whole numbers: 11 on 1 is left alone even though
    // both come out as digit 1.
    struct Case {
        int text, back;
        const char* sequence;
        int text_after, back_after;
    } cases[] = {
        {14, 0, "\x1b[31;40m", 14, 0}, {8, 0, "\x1b[38;40m", 8, 0},   {0, 0, "\x1b[37;40m", 7, 0},
        {3, 3, "\x1b[33;40m", 3, 0},   {11, 1, "\x1b[31;41m", 11, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        Harness h;
        auto& call = h.ready_call();
        call.output.colour_on = true;
        call.output.text_colour = c.text;
        call.output.back_colour = c.back;
        // Even an empty text sends the colour sequence and the reset, which leaves exactly those
        // two to compare.
        door::send_text(call, "");
        EXPECT_EQ(h.received(), std::string(c.sequence) + esc + "[0m");
        // Replaced colours are stored back in call.output, so later output starts from the
        // corrected pair.
        EXPECT_EQ(call.output.text_colour, c.text_after);
        EXPECT_EQ(call.output.back_colour, c.back_after);
    }
}

TEST(Output, LocalScreenColoursFollowTheColourMap) {
    Harness h;
    auto& call = h.ready_call();
    call.output.colour_on = true;
    call.output.text_colour = 11;
    door::send_line(call, "x");
    // The screen gets a mapped colour, 14 for 11, and not the single digit used in the caller's
    // sequence.
    EXPECT_EQ(h.devices.console.foreground, 14);
    call.output.colour_on = false;
    call.output.text_colour = 1;
    door::send_line(call, "y");
    EXPECT_EQ(h.devices.console.foreground, 14);  // without colour the screen keeps its colours
}

TEST(Output, SnoopDecidesTheLocalMirrorOfARemoteCall) {
    Harness h;
    auto& call = h.ready_call();
    door::send_line(call, "seen");
    // Switching snoop off affects the local screen only: the caller goes on receiving both the
    // line and the prompt.
    call.state.snoop_on = false;
    door::send_line(call, "unseen");
    door::send_text(call, "prompt");
    EXPECT_EQ(h.devices.console.screen, "seen\n");
    EXPECT_EQ(h.received(), "seen\r\nunseen\r\nprompt");
}

TEST(Output, LocalModeSendsNothingAndAlwaysShows) {
    Harness h;
    auto& call = h.ready_call(true);
    // Snoop off would hide a remote call, but in local mode the screen is the player's only view,
    // so the text must still appear.
    call.state.snoop_on = false;
    call.output.colour_on = true;
    door::send_line(call, "local");
    EXPECT_EQ(h.devices.console.screen, "local\n");
    EXPECT_EQ(h.received(), "");
}

TEST(Output, CarrierLostDuringOutputEndsTheCall) {
    Harness h;
    auto& call = h.ready_call();
    h.devices.line.carrier = false;
    auto status = h.run_step([&] {
        // The text reaches the local screen before the loss is noticed, followed by the notice.
        // The second send_line is never reached, so its text appears nowhere.
        door::send_line(call, "lost");
        door::send_line(call, "never");
    });
    EXPECT_EQ(status, door::ExitStatus::carrier_lost);
    EXPECT_EQ(h.devices.console.screen, "lost\n(**CARRIER DROPPED**)\n");
    EXPECT_TRUE(h.devices.line.closed);
    EXPECT_FALSE(h.folder.exists("ERRORS.DOR"));
}

TEST(Output, CarrierLostWithSnoopOffShowsNothing) {
    Harness h;
    auto& call = h.ready_call();
    // With snoop off, neither the text nor the carrier notice is shown, although the call still
    // ends with the same status.
    call.state.snoop_on = false;
    h.devices.line.carrier = false;
    EXPECT_EQ(h.run_step([&] { door::send_line(call, "x"); }), door::ExitStatus::carrier_lost);
    EXPECT_EQ(h.devices.console.screen, "");
}

}  // namespace
}  // namespace orv::test
