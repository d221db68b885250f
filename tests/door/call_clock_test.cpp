/*
 * Moves the clock of a call by hand and checks what the caller gets as time runs out: warnings in
 * the last minutes, the end at the limit, and the end after a long silence. A test of the limit
 * sets its minutes in the config, starts the call clock, then advances the time. The limit is
 * noticed at output, so most steps advance the clock and send a line; time spent at a prompt is
 * made to pass by a callback in on_wait. run_step hands back the exit status, or nothing while the
 * call goes on.
 */
#include <gtest/gtest.h>

#include "door/call_time.hpp"
#include "door/exits.hpp"
#include "door/input.hpp"
#include "door/output.hpp"
#include "tests/support/harness.hpp"

namespace orv::test {
namespace {

// Sends one line after `seconds`; the call's status if that ended it.
std::optional<door::ExitStatus> line_after(Harness& h, double seconds) {
    // The time moves before the line is sent, so the check at that output already sees it.
    h.clock.advance(seconds);
    return h.run_step([&] { door::send_line(*h.call, "tick"); });
}

TEST(TimeLimit, EndsAtTheFirstOutputPastTheEnd) {
    // quiet_until is the last second still allowed and ends_after the one after it: half a minute
    // is still good at 30 seconds and over at 31. A limit of 0 is a real limit, not the lack of
    // one, and ends at the first second.
    struct Case {
        double minutes, quiet_until, ends_after;
    } cases[] = {{0, 0, 1}, {0.5, 30, 31}, {5, 300, 301}};
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        Harness h;
        auto& call = h.ready_call();
        call.config.time_limit_minutes = c.minutes;
        door::start_call_clock(call);
        // Otherwise warnings would come between the tick and the closing message and break the
        // comparisons below.
        call.timing.warning_armed = false;
        EXPECT_EQ(line_after(h, c.quiet_until), std::nullopt) << c.minutes;
        // line_after counts from the current time, hence the difference.
        EXPECT_EQ(line_after(h, c.ends_after - c.quiet_until), door::ExitStatus::time_limit) << c.minutes;
        EXPECT_TRUE(h.received().ends_with("tick\r\nTIME LIMIT EXCEEDED!\r\n"));
        EXPECT_TRUE(h.devices.console.screen.ends_with("tick\nTIME LIMIT EXCEEDED!\n"));
        EXPECT_TRUE(h.devices.line.closed);
        EXPECT_FALSE(h.folder.exists("ERRORS.DOR"));
    }
}

TEST(TimeLimit, NotCheckedWhileWaitingAtAPrompt) {
    Harness h;
    auto& call = h.ready_call();
    call.config.time_limit_minutes = 1;
    door::start_call_clock(call);
    call.timing.warning_armed = false;
    // The 200 seconds pass the limit of 60 during the wait, yet the reply is still taken and
    // echoed before the call ends. They stay short of the 301 that end a silent call below, so the
    // status tells the two ends apart.
    h.devices.on_wait.push_back([&] {
        h.clock.advance(200);
        h.type("go\r");
    });
    auto status = h.run_step([&] { door::get_reply(call); });
    EXPECT_EQ(status, door::ExitStatus::time_limit);
    EXPECT_EQ(h.received(), "go\r\nTIME LIMIT EXCEEDED!\r\n");
}

TEST(TimeLimit, HoldsAcrossMidnight) {
    Harness h;
    h.clock.set_time(23, 58, 0);
    auto& call = h.ready_call();
    call.config.time_limit_minutes = 5;
    door::start_call_clock(call);
    call.timing.warning_armed = false;
    // From 23:58 the 300 seconds lead to 00:03, exactly the limit; time taken from the hour of day
    // alone would have jumped back.
    EXPECT_EQ(line_after(h, 300), std::nullopt);
    EXPECT_EQ(h.clock.now.hour, 0);
    EXPECT_EQ(line_after(h, 1), door::ExitStatus::time_limit);
}

TEST(TimeLimit, InactivityAcrossMidnight) {
    Harness h;
    h.clock.set_time(23, 59, 0);
    auto& call = h.ready_call();
    h.devices.on_wait.push_back([&] { h.clock.advance(301); });
    EXPECT_EQ(h.run_step([&] { door::get_reply(call); }), door::ExitStatus::inactivity);
}

TEST(TimeWarning, OnceAtEachOfTheLastMinutes) {
    Harness h;
    auto& call = h.ready_call();
    call.config.time_limit_minutes = 4;
    door::start_call_clock(call);
    // The warning goes by whole minutes left, rounded down, and comes once for each of 2, 1 and 0.
    // Of 240 seconds, 65 used leave 175, which is 2; 126 used leave 114, which is 1; 186 used
    // leave 54, which is 0.
    EXPECT_EQ(line_after(h, 50), std::nullopt);  // 3 minutes 10 left: too early
    EXPECT_EQ(line_after(h, 15), std::nullopt);  // 2:55 left
    EXPECT_EQ(line_after(h, 1), std::nullopt);   // again 2 minutes: no second warning
    EXPECT_EQ(line_after(h, 60), std::nullopt);  // 1:54 left
    EXPECT_EQ(line_after(h, 60), std::nullopt);  // 0:54 left
    EXPECT_EQ(h.received(),
              "tick\r\n"
              "tick\r\n\a\r** YOU HAVE 2 MINUTES REMAINING!! **\r\n"
              "tick\r\n"
              "tick\r\n\a\r** YOU HAVE 1 MINUTES REMAINING!! **\r\n"
              "tick\r\n\a\r** YOU HAVE 0 MINUTES REMAINING!! **\r\n");
}

TEST(TimeWarning, AfterAPromptOnALineOfItsOwnAndThePromptAgain) {
    Harness h;
    auto& call = h.ready_call();
    call.config.time_limit_minutes = 2.5;
    door::start_call_clock(call);
    h.clock.advance(40);
    door::send_text(call, "Command? ");
    // 110 seconds are left, so 1 minute. The prompt has no line end, so the warning first breaks
    // the line and the prompt is sent again after it.
    EXPECT_EQ(h.received(), "Command? \a\r\n** YOU HAVE 1 MINUTES REMAINING!! **\r\nCommand? ");
    EXPECT_EQ(call.output.last_output_text, "Command? ");
    EXPECT_TRUE(h.devices.console.screen.ends_with("Command? \n** YOU HAVE 1 MINUTES REMAINING!! **\nCommand? "));

    // After a line, chat still re-sends what the game sent, not the warning.
    h.devices.line.received.clear();
    // 100 of the 150 seconds are now used, and 50 left count as 0 minutes.
    h.clock.advance(60);
    door::send_line(call, "tick");
    EXPECT_EQ(h.received(), "tick\r\n\a\r** YOU HAVE 0 MINUTES REMAINING!! **\r\n");
    EXPECT_EQ(call.output.last_output_text, "tick");
}

TEST(TimeWarning, NeverAfterAnExitMessage) {
    Harness h;
    auto& call = h.ready_call();
    call.config.time_limit_minutes = 2.5;
    call.config.idle_minutes_text = std::string("1");  // not a literal: g++ 12 -O3 warns falsely (-Wrestrict)
    door::start_call_clock(call);
    // After 61 seconds 89 are left, so a warning is due when the exit message is sent; it must not
    // follow it.
    h.devices.on_wait.push_back([&] { h.clock.advance(61); });
    EXPECT_EQ(h.run_step([&] { door::get_reply(call); }), door::ExitStatus::inactivity);
    EXPECT_EQ(h.received(), "NO INPUT IN 1 MINUTES! YOU'RE LOGGED OFF!\r\n");

    Harness h2;
    auto& other = h2.ready_call();
    other.config.time_limit_minutes = 2.5;
    door::start_call_clock(other);
    // Again a warning is due, with 110 seconds left, this time at a normal return.
    h2.clock.advance(40);
    EXPECT_EQ(h2.run_step([&] { door::return_to_bbs(other); }), door::ExitStatus::normal);
    EXPECT_EQ(h2.received(), "Returning to Test BBS\r\n");
}

}  // namespace
}  // namespace orv::test
