/*
 * The tests cover the sysop's keys during a call: F10 opens a chat, F8 sets a new time limit and
 * F9 switches snoop. A key is queued on the console and takes effect when the door next sends
 * output or waits for a reply, so each test follows it with a send or with get_reply. Where an
 * exchange has several stages, on_wait steps feed one stage per wait, in order. F8 also reads an
 * answer from typed_lines, which must be queued before the key is handled.
 */
#include <gtest/gtest.h>

#include "door/call_time.hpp"
#include "door/input.hpp"
#include "door/output.hpp"
#include "door/sysop_keys.hpp"
#include "tests/support/harness.hpp"

namespace orv::test {
namespace {

using platform::HotKey;

TEST(Chat, AtAPromptResendsThePromptAndGivesFourMinutes) {
    Harness h;
    auto& call = h.ready_call();
    door::send_text(call, "Command? ");
    h.devices.on_wait.push_back([&] { h.devices.console.keys.push_back(hot(HotKey::f10)); });
    h.devices.on_wait.push_back([&] {
        h.type("hi\r");
        h.devices.console.keys.push_back(key("o"));
        h.devices.console.keys.push_back(key("k"));
    });
    h.devices.on_wait.push_back([&] {
        h.clock.advance(600);  // ten minutes of chat are not charged
        h.type("\x1b");
    });
    h.devices.on_wait.push_back([&] { h.type("n\r"); });
    EXPECT_EQ(door::get_reply(call), "N");
    // After the chat the last text sent goes out again with a line end, so the caller sees which
    // question is still open.
    EXPECT_EQ(h.received(),
              "Command? \r\n\r\nYo!  This is Ada,\r\nhi\r\nok\r\nChat mode terminated\r\nCommand? \r\nn\r\n");
    EXPECT_NE(h.devices.console.screen.find("SysOp - Hit ESC to exit chat mode\n"), std::string::npos);
    // The wait after a chat is 240 seconds from its end, whatever the idle limit is. The clock has
    // not moved since then, so the difference is exact.
    EXPECT_DOUBLE_EQ(call.input.idle_deadline, door::call_time(call) + 240);
    // The end of the call has moved by the 600 seconds of chat, leaving the full 60 minutes.
    EXPECT_DOUBLE_EQ(call.timing.call_end - door::call_time(call), 3600);
}

TEST(Chat, WhileTypingResendsTheLastCharacterAndStartsTheReplyAgain) {
    Harness h;
    auto& call = h.ready_call();
    h.type("ab");
    h.devices.on_wait.push_back([&] { h.devices.console.keys.push_back(hot(HotKey::f10)); });
    h.devices.on_wait.push_back([&] { h.devices.console.keys.push_back(key("\x1b")); });
    h.devices.on_wait.push_back([&] { h.type("c\r"); });
    EXPECT_EQ(door::get_reply(call), "C");
    // The last text sent before the chat was the echo of b, so that is what gets resent. The
    // letters typed earlier are discarded, which is why the reply is C and not ABC.
    EXPECT_TRUE(h.received().ends_with("Chat mode terminated\r\nb\r\nc\r\n"));
}

TEST(Chat, EraseGoesToBothSides) {
    Harness h;
    auto& call = h.ready_call();
    h.devices.console.keys.push_back(hot(HotKey::f10));
    // An Escape from the caller ends the chat too; in the test above it came from the sysop's
    // keyboard.
    h.type("x\b\x1b");
    door::send_blank(call);
    EXPECT_NE(h.received().find("x\b \b"), std::string::npos);
}

TEST(Chat, NothingInLocalMode) {
    Harness h;
    auto& call = h.ready_call(true);
    h.devices.console.keys.push_back(hot(HotKey::f10));
    // Nothing but the line itself may appear: in local mode there is no second person to chat
    // with, and F10 is dropped.
    door::send_line(call, "x");
    EXPECT_EQ(h.devices.console.screen, "x\n");
}

TEST(TimeChange, NewLimitFromNow) {
    Harness h;
    auto& call = h.ready_call();
    call.timing.warning_armed = false;
    // Half a minute leaves 59.5 of the 60 minutes, which the prompt shows as 59.
    h.clock.advance(30);
    h.devices.console.typed_lines.push_back("10");
    h.devices.console.keys.push_back(hot(HotKey::f8));
    call.input.pending_input = "stale\r";
    // Input typed ahead must not answer a prompt after the announcement, so it is thrown away when
    // the limit changes.
    door::send_line(call, "x");
    EXPECT_EQ(h.received(),
              "YOU MUST BE OFF in 10 minutes!\r\nPlease complete what you are doing within that time\r\n\r\nx\r\n");
    EXPECT_NE(h.devices.console.screen.find("Minutes till user forced off? [ 59 ] ? 10\n"), std::string::npos);
    EXPECT_EQ(call.input.pending_input, "");
    // The new limit runs from the moment of the change. At exactly 600 seconds output still
    // passes, and one second later it ends the call.
    h.clock.advance(600);
    EXPECT_EQ(h.run_step([&] { door::send_line(call, "y"); }), std::nullopt);
    h.clock.advance(1);
    EXPECT_EQ(h.run_step([&] { door::send_line(call, "z"); }), door::ExitStatus::time_limit);
}

TEST(TimeChange, EnterAloneChangesNothing) {
    Harness h;
    auto& call = h.ready_call();
    double end = call.timing.call_end;
    h.devices.console.typed_lines.push_back("");
    h.devices.console.keys.push_back(hot(HotKey::f8));
    door::send_line(call, "x");
    EXPECT_EQ(h.received(), "x\r\n");
    EXPECT_DOUBLE_EQ(call.timing.call_end, end);
}

TEST(TimeChange, NotANumberGivesNoTimeAtAll) {
    Harness h;
    auto& call = h.ready_call();
    // Text that is no number counts as 0 minutes, while an empty answer leaves the limit alone.
    // The call survives the current second and ends once the clock moves on.
    h.devices.console.typed_lines.push_back("soon");
    h.devices.console.keys.push_back(hot(HotKey::f8));
    door::send_line(call, "x");
    EXPECT_NE(h.received().find("YOU MUST BE OFF in 0 minutes!"), std::string::npos);
    h.clock.advance(1);
    EXPECT_EQ(h.run_step([&] { door::send_line(call, "y"); }), door::ExitStatus::time_limit);
}

TEST(Snoop, TwiceClearsThenResumes) {
    Harness h;
    auto& call = h.ready_call();
    door::send_line(call, "before");
    h.devices.console.keys.push_back(hot(HotKey::f9));
    // The key is handled before this line is mirrored, so the screen has already been cleared and
    // the text stays off it.
    door::send_line(call, "hidden");
    EXPECT_FALSE(call.state.snoop_on);
    EXPECT_EQ(h.devices.console.clears, 1);
    EXPECT_EQ(h.devices.console.screen, "");
    h.devices.console.keys.push_back(hot(HotKey::f9));
    door::send_line(call, "after");
    EXPECT_TRUE(call.state.snoop_on);
    // The notice and the following line appear, but what was sent while snoop was off is not shown
    // later. The caller receives all three lines and never the notice.
    EXPECT_EQ(h.devices.console.screen, "SNOOP ON\nafter\n");
    EXPECT_NE(h.devices.console.status_line.find("Orvanth"), std::string::npos);
    EXPECT_EQ(h.received(), "before\r\nhidden\r\nafter\r\n");
}

TEST(Snoop, NothingInLocalMode) {
    Harness h;
    auto& call = h.ready_call(true);
    h.devices.console.keys.push_back(hot(HotKey::f9));
    door::send_line(call, "x");
    EXPECT_TRUE(call.state.snoop_on);
    EXPECT_EQ(h.devices.console.clears, 0);
}

TEST(TimeChange, TheSysopsPromptStillEndsTheCallOnAHangUp) {
    Harness h;
    auto& call = h.ready_call();
    h.devices.console.typed_lines.push_back("10");
    h.devices.console.keys.push_back(hot(HotKey::f8));
    h.devices.line.carrier = false;  // the caller hangs up while the sysop types
    // The sysop's answer is already queued, yet the lost carrier wins: the call ends before the
    // new limit can be announced.
    EXPECT_EQ(h.run_step([&] { door::send_line(call, "x"); }), door::ExitStatus::carrier_lost);
    EXPECT_EQ(h.received().find("YOU MUST BE OFF"), std::string::npos);
}

TEST(TimeChange, AChangeMadeDuringChatHolds) {
    Harness h;
    auto& call = h.ready_call();
    call.timing.warning_armed = false;
    h.devices.on_wait.push_back([&] { h.devices.console.keys.push_back(hot(HotKey::f10)); });
    // The limit is changed while the chat is still open, and the chat is closed in the next step.
    h.devices.on_wait.push_back([&] {
        h.devices.console.typed_lines.push_back("2");
        h.devices.console.keys.push_back(hot(HotKey::f8));
    });
    h.devices.on_wait.push_back([&] { h.type("\x1b"); });
    h.devices.on_wait.push_back([&] { h.type("n\r"); });
    door::get_reply(call);
    EXPECT_NE(h.received().find("YOU MUST BE OFF in 2 minutes!"), std::string::npos);
    // Closing the chat adjusts the end of the call for the time spent, and must not bring back the
    // old limit. The clock stands still here, so exactly two minutes remain.
    EXPECT_DOUBLE_EQ(call.timing.call_end - door::call_time(call), 120);
}

TEST(Snoop, OffLeavesTheStatusLine) {
    Harness h;
    auto& call = h.ready_call();
    // Drawn before snoop goes off, so the check below shows that clearing the screen leaves the
    // status line in place.
    door::draw_status_line(call);
    h.devices.console.keys.push_back(hot(HotKey::f9));
    door::send_line(call, "hidden");
    EXPECT_EQ(h.devices.console.screen, "");
    EXPECT_NE(h.devices.console.status_line.find("Orvanth"), std::string::npos);
}

}  // namespace
}  // namespace orv::test
