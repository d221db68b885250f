/*
 * The tests fix how get_reply builds an upper-case reply from the caller's bytes and the sysop's
 * local keys while echoing what it accepts. Input is queued with type or console.keys before the
 * call, or by on_wait steps that run when the door waits, which is also how time passes. Text
 * after a semicolon stays in call.input.pending_input and feeds the following get_reply calls.
 * Where the call is expected to end, run_step turns that end into an ExitStatus.
 */
#include <gtest/gtest.h>

#include "door/input.hpp"
#include "door/output.hpp"
#include "tests/support/harness.hpp"

namespace orv::test {
namespace {

// What the caller types, the replies it gives one after another, and the
// bytes the caller receives (and the local screen shows, where given).
TEST(Input, TypedReplies) {
    // An empty screen or pending_after_first means the value is not checked, not that it must be
    // empty. In the backspace case the first \b finds nothing to erase, the next removes b, two
    // bells remove c and a, and the third bell does nothing, so only d is left. Each real erase
    // echoes as \b, blank, \b. String literals are split after some hex escapes because a
    // following c or d would be read as another hex digit.
    struct Case {
        std::string typed;
        std::vector<std::string> replies;
        std::string received, screen;
        std::string pending_after_first;
    } cases[] = {
        {"yes\r", {"YES"}, "yes\r\n", "yes\n", ""},
        {"\r", {""}, "\r\n", "", ""},
        // later replies typed at once, separated by ";"
        {"n;e;s\r", {"N", "E", "S"}, "n;e;s\r\ne\r\ns\r\n", "", "e\rs\r"},
        // backspace and bell erase, nothing before the first character
        {"\bab\bc\x07\x07\x07"
         "d\r",
         {"D"},
         "ab\b \bc\b \b\b \bd\r\n",
         "d\n",
         ""},
        // DEL erases like backspace
        {"abx\x7f\x7f"
         "c\r\x7f\r",
         {"AC", ""},
         "abx\b \b\b \bc\r\n\r\n",
         "",
         ""},
        // a reply stops at 255 after echoing the rest
        {std::string(300, 'x') + "\r", {std::string(255, 'X')}, std::string(300, 'x') + "\r\n", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        Harness h;
        auto& call = h.ready_call();
        h.type(c.typed);
        // The replies of one case share a single call, so text left pending by the first get_reply
        // is consumed by the next ones.
        for (std::size_t n = 0; n < c.replies.size(); ++n) {
            EXPECT_EQ(door::get_reply(call), c.replies[n]) << c.typed;
            if (n == 0 && !c.pending_after_first.empty()) {
                // For "n;e;s\r" the first reply is N and the rest waits as "e\rs\r", each
                // semicolon having become a carriage return. Every later reply is then echoed
                // again on a line of its own.
                EXPECT_EQ(call.input.pending_input, c.pending_after_first);
            }
        }
        // Compared after the loop because the received bytes build up over all replies. In the
        // long case all 300 characters are echoed although the reply keeps 255.
        EXPECT_EQ(h.received(), c.received) << c.typed;
        if (!c.screen.empty()) {
            EXPECT_EQ(h.devices.console.screen, c.screen) << c.typed;
        }
    }
}

TEST(Input, LineEndCarriesTheColours) {
    Harness h;
    auto& call = h.ready_call();
    call.output.colour_on = true;
    // Colour 2 gives 32 in the sequence. The echoed n is sent plain; the colour is set just before
    // \r and reset between \r and \n.
    call.output.text_colour = 2;
    h.type("n\r");
    door::get_reply(call);
    EXPECT_EQ(h.received(), "n\x1b[32;40m\r\x1b[0m\n");
}

TEST(Input, IgnoredCodesAreNotEchoed) {
    Harness h;
    auto& call = h.ready_call();
    std::string typed;
    // The five codes left out have an effect of their own: 13 ends the reply, 8, 7 and 127 erase,
    // and the semicolon splits. The other 251 are all typed, which stays below the 255 limit of a
    // reply.
    for (int c = 0; c < 256; ++c)
        if (c != 13 && c != 8 && c != 7 && c != 127 && c != ';') typed += static_cast<char>(c);
    h.type(typed + "\r");
    std::string accepted;
    // Codes 32 to 128 are accepted, which makes 95 characters without the semicolon and DEL. 128
    // is the highest one accepted; 129 to 255 are dropped like the control codes.
    for (int c = 32; c <= 128; ++c)
        if (c != ';' && c != 127) accepted += static_cast<char>(c);
    std::string reply = door::get_reply(call);
    EXPECT_EQ(h.received(), accepted + "\r\n");
    EXPECT_EQ(reply.size(), accepted.size());
    // The cast is needed because char may be signed, in which case byte 128 would compare as -128.
    EXPECT_EQ(static_cast<unsigned char>(reply.back()), 128);
}

TEST(Input, LocalKeyDuringARemoteCallCountsAsTyping) {
    Harness h;
    auto& call = h.ready_call();
    // The middle key is two bytes starting with a zero byte, so its length is given explicitly;
    // otherwise the string would end up empty. It adds nothing to the reply or the echo.
    h.devices.console.keys = {key("q"), key(std::string("\0H", 2)), key("\r")};
    EXPECT_EQ(door::get_reply(call), "Q");
    EXPECT_EQ(h.received(), "q\r\n");
}

TEST(Input, InactivityCountsFromTheStartOfTheReply) {
    Harness h;
    auto& call = h.ready_call();
    // A key every minute never finishes the line inside five minutes.
    for (int minute = 0; minute < 10; ++minute)
        h.devices.on_wait.push_back([&] {
            h.clock.advance(60);
            h.type("a");
        });
    // The fifth key arrives at 300 seconds, still within the limit, and is echoed. The sixth step
    // moves the clock to 360 and its key is not, hence five letters before the message. Typing
    // does not push the deadline back.
    auto status = h.run_step([&] { door::get_reply(call); });
    EXPECT_EQ(status, door::ExitStatus::inactivity);
    EXPECT_EQ(h.received(), "aaaaaNO INPUT IN 5 MINUTES! YOU'RE LOGGED OFF!\r\n");
    EXPECT_NE(h.devices.console.screen.find("NO INPUT IN 5 MINUTES! YOU'RE LOGGED OFF!\n"), std::string::npos);
    EXPECT_TRUE(h.devices.line.closed);
    EXPECT_TRUE(h.devices.console.closed);
    EXPECT_FALSE(h.folder.exists("ERRORS.DOR"));
}

TEST(Input, InactivityMessageRepeatsTheFieldAsWritten) {
    Harness h;
    auto& call = h.ready_call();
    call.config.idle_minutes_text = std::string("2 ");  // not a literal: g++ 12 -O3 warns falsely (-Wrestrict)
    // Two minutes are 120 seconds, so 121 is the first whole second past the limit, and the same
    // figure is expected as the wait timeout below.
    h.devices.on_wait.push_back([&] { h.clock.advance(121); });
    EXPECT_EQ(h.run_step([&] { door::get_reply(call); }), door::ExitStatus::inactivity);
    // The field's own trailing blank is kept in the message, giving two blanks before MINUTES.
    EXPECT_EQ(h.received(), "NO INPUT IN 2  MINUTES! YOU'RE LOGGED OFF!\r\n");
    EXPECT_DOUBLE_EQ(h.devices.last_wait_timeout, 121);
}

TEST(Input, LocalModeHasNoInactivityLimit) {
    Harness h;
    auto& call = h.ready_call(true);
    // Half an hour passes in the first wait and Enter comes in the second, so the reply completes
    // only if no limit cuts in. The timeout of -1 stands for a wait without one.
    h.devices.on_wait.push_back([&] { h.clock.advance(30 * 60); });
    h.devices.on_wait.push_back([&] { h.devices.console.keys.push_back(key("\r")); });
    EXPECT_EQ(door::get_reply(call), "");
    EXPECT_DOUBLE_EQ(h.devices.last_wait_timeout, -1);
}

TEST(Input, CarrierLostWhileWaiting) {
    Harness h;
    auto& call = h.ready_call();
    h.type("ab");
    // The carrier flag is not touched here. Once "ab" is used up and no on_wait step is left, the
    // wait itself is expected to report the carrier as lost.
    EXPECT_EQ(h.run_step([&] { door::get_reply(call); }), door::ExitStatus::carrier_lost);
    EXPECT_EQ(h.received(), "ab");
}

}  // namespace
}  // namespace orv::test
