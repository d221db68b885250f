// A local call on a terminal of its own (a tmux pane of 80 by 25).

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "tests/e2e/door_call.hpp"
#include "tests/e2e/terminal.hpp"
#include "tests/support/harness.hpp"

namespace orv::e2e {

namespace {

// From the colour question: no colour, a new character HERO, then Camp, and
// the door's exit status shown.
void create_hero_and_camp(const Terminal& terminal) {
    terminal.keys("n Enter");
    ASSERT_TRUE(terminal.shows("By what shalt thou be known?")) << terminal.screen();
    terminal.keys("H E R O Enter h Enter q Enter");
    ASSERT_TRUE(terminal.shows("Command <?CEFHLMQSTV>")) << terminal.screen();
    terminal.keys("c Enter y Enter");
    ASSERT_TRUE(terminal.shows("exit=0")) << terminal.screen();
}

TEST(LocalCall, StatusLineOnRowTwentyFiveAndTheSysopKeys) {
    if (run_command("command -v tmux >/dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
    test::TempFolder folder;
    prepare_remote_folder(folder.path());
    folder.write("DOOR.DEF", "Ada\r\nLovelace\r\nDORINFO1.DEF\r\nCOM0\r\nTest BBS\r\nx\r\n5\r\n60\r\n");
    Terminal terminal("cd " + folder.path() + " && ORVDOOR_SEED=3 " ORVDOOR_PATH " 4; echo exit=$?; sleep 30");
    ASSERT_TRUE(terminal.shows("Do you want color graphics? <Y/N>")) << terminal.screen();
    EXPECT_NE(terminal.screen().find("LOCAL WORKSTATION MODE"), std::string::npos);
    std::string status = terminal.row(25);
    EXPECT_EQ(status.substr(0, 11), "John Smith ");
    EXPECT_EQ(status.substr(31, 7), "Orvanth");
    EXPECT_EQ(status.substr(54, 9), "Node:  4 ");
    EXPECT_EQ(status[71], ':');

    terminal.keys("F9");  // no snoop switch in local play
    terminal.keys("F8");
    ASSERT_TRUE(terminal.shows("Minutes till user forced off? [")) << terminal.screen();
    terminal.keys("1 0 Enter");
    ASSERT_TRUE(terminal.shows("YOU MUST BE OFF in 10 minutes!")) << terminal.screen();
    EXPECT_TRUE(terminal.shows("Please complete what you are doing within that time"));
    EXPECT_EQ(terminal.row(25).substr(0, 11), "John Smith ");

    ASSERT_NO_FATAL_FAILURE(create_hero_and_camp(terminal));
    // The call's last screen stays on the terminal after the door has left it.
    EXPECT_NE(terminal.screen().find("Command <?CEFHLMQSTV> c\nConfirm <C>amp (dematerialization) request (Y/N)y\n"
                                     "Returning to Test BBS\nexit=0\n"),
              std::string::npos)
        << terminal.screen();
}

// A BBS that getty started on its serial line hands the door that line as
// COM1 while it is also the door's own terminal: the call is played there,
// and no local screen is drawn over it.
TEST(LineCall, OnTheDoorsOwnTerminalDrawsNoLocalScreen) {
    if (run_command("command -v tmux >/dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
    test::TempFolder folder;
    prepare_remote_folder(folder.path());
    Terminal terminal("cd " + folder.path() + " && ORVDOOR_COM1=$(tty) " ORVDOOR_PATH " 1; echo exit=$?; sleep 30");
    ASSERT_TRUE(terminal.shows("Do you want color graphics? <Y/N>")) << terminal.screen();
    EXPECT_EQ(terminal.row(25).find_first_not_of(' '), std::string::npos) << "a status line: " << terminal.row(25);
    ASSERT_NO_FATAL_FAILURE(create_hero_and_camp(terminal));
    std::string screen = terminal.screen();
    EXPECT_EQ(screen.find("Do you want color graphics?"), screen.rfind("Do you want color graphics?"))
        << "the call was shown twice:\n"
        << screen;
}

}  // namespace
}  // namespace orv::e2e

namespace orv::e2e {
namespace {

// The caller's line of a watched call: a pseudo-terminal whose other side the
// door opens as COM1.
class CallerLine {
public:
    CallerLine() {
        // Close-on-exec, or the tmux server would keep the line open after the test hangs up.
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) path_ = ::ptsname(master_);
        if (!path_.empty()) keep_open_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    ~CallerLine() { hang_up(); }
    CallerLine(const CallerLine&) = delete;
    CallerLine& operator=(const CallerLine&) = delete;
    bool ready() const { return keep_open_ >= 0; }
    int master() const { return master_; }
    // The shell command of the door in `folder` on node 2 of this line, saying
    // how it ended.
    std::string watched_door(const std::string& folder) const {
        return "cd " + folder + " && ORVDOOR_COM1=" + path_ + " " ORVDOOR_PATH " 2; echo exit=$?; sleep 30";
    }
    void hang_up() {
        for (int* fd : {&master_, &keep_open_}) {
            if (*fd >= 0) ::close(*fd);
            *fd = -1;
        }
    }

private:
    int master_ = -1, keep_open_ = -1;
    std::string path_;
};

// A remote call on node 2 watched on the sysop's terminal, at the colour
// question.
struct WatchedCall : ::testing::Test {
    test::TempFolder folder;
    CallerLine line;
    std::unique_ptr<Terminal> watched;
    void SetUp() override {
        if (run_command("command -v tmux >/dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
        prepare_remote_folder(folder.path());
        ASSERT_TRUE(line.ready());
        watched = std::make_unique<Terminal>(line.watched_door(folder.path()));
        ASSERT_TRUE(watched->shows("Do you want color graphics? <Y/N>")) << watched->screen();
    }
};

// A remote call watched on the sysop's terminal: F9 switches the mirror.
TEST_F(WatchedCall, SnoopKeyClearsTheScreenAndBringsItBack) {
    auto& terminal = *watched;
    EXPECT_EQ(terminal.row(25).substr(54, 9), "Node:  2 ");
    terminal.keys("F9");
    for (int tries = 0; tries < 100 && terminal.screen().find("Do you want") != std::string::npos; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(terminal.screen().find("Do you want"), std::string::npos) << terminal.screen();
    terminal.keys("F9");
    ASSERT_TRUE(terminal.shows("SNOOP ON")) << terminal.screen();
    EXPECT_EQ(terminal.row(24), "SNOOP ON");
    EXPECT_EQ(terminal.row(25).substr(0, 11), "John Smith ");
    const char answer[] = "n\r";
    ASSERT_EQ(::write(line.master(), answer, 2), 2);
    EXPECT_TRUE(terminal.shows("Your crest is not in the Great Hall.")) << terminal.screen();
    line.hang_up();
    EXPECT_TRUE(terminal.shows("exit=3")) << terminal.screen();
}

// The caller's side of the line: what has come so far, and waiting for more.
struct CallerBytes {
    int line;
    std::string received;
    bool until(const std::string& text, std::size_t from) {
        char buffer[4096];
        for (int tries = 0; tries < 400 && received.find(text, from) == std::string::npos; ++tries) {
            pollfd ready{line, POLLIN, 0};
            if (::poll(&ready, 1, 25) <= 0) continue;
            ssize_t got = ::read(line, buffer, sizeof buffer);
            if (got > 0) received.append(buffer, static_cast<std::size_t>(got));
        }
        return received.find(text, from) != std::string::npos;
    }
    // Reads until the line has been quiet for a fifth of a second.
    void settle() {
        char buffer[4096];
        for (pollfd ready{line, POLLIN, 0}; ::poll(&ready, 1, 200) > 0;) {
            ssize_t got = ::read(line, buffer, sizeof buffer);
            if (got <= 0) return;
            received.append(buffer, static_cast<std::size_t>(got));
        }
    }
};

// At each prompt the sysop's mirror shows what the caller's own terminal
// shows: the caller's bytes so far, drawn by a terminal of the mirror's 24
// rows, row for row.
TEST_F(WatchedCall, TheMirrorShowsWhatTheCallerSeesAtEachPrompt) {
    auto& sysop = *watched;
    CallerBytes caller{line.master(), {}};
    const struct Step {
        const char* keys;
        const char* prompt;
    } steps[] = {
        {"", "Do you want color graphics? <Y/N>"},
        {"n\r", "By what shalt thou be known? "},
        {"ARTHUR\r", "Which shall it be (H/D/E/O)? "},
        {"h\r", "<A>dd, <S>ubtract, or <Q>uit ? "},
        {"a\rs\r", "<A>dd, <S>ubtract, or <Q>uit ? "},
        {"q\r", "Command <?CEFHLMQSTV> "},
        // Commands that leave the hero where creation put him at random: a
        // step could find a town and another prompt.
        {"l;s;l\r", "Command <?CEFHLMQSTV> "},
        {"?\r", "Command <?CEFHLMQSTV> "},
        {"l\r", "Command <?CEFHLMQSTV> "},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string("after ") + step.keys);
        const std::size_t from = caller.received.size();
        const std::size_t length = std::char_traits<char>::length(step.keys);
        if (length > 0) {
            ASSERT_EQ(::write(line.master(), step.keys, length), static_cast<ssize_t>(length));
        }
        ASSERT_TRUE(caller.until(step.prompt, from)) << caller.received.substr(from);
        // Nothing more is on its way once the door waits at the prompt.
        caller.settle();
        folder.write("caller.bytes", caller.received);
        Terminal reference("cat " + folder.file("caller.bytes") + "; sleep 60", 24, "-caller");
        std::string shown = step.prompt;
        shown.erase(shown.find_last_not_of(' ') + 1);  // a pane's rows end at their last mark
        ASSERT_TRUE(reference.shows(shown)) << reference.screen();
        const std::string seen = reference.screen();
        std::string mirror;
        for (int tries = 0; tries < 200; ++tries) {
            mirror.clear();
            for (int r = 1; r <= 24; ++r) mirror += sysop.row(r) + "\n";
            if (mirror == seen) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_EQ(mirror, seen);
    }
    line.hang_up();
    EXPECT_TRUE(sysop.shows("exit=3")) << sysop.screen();
}

TEST_F(WatchedCall, AResizeDuringChatIsNoKey) {
    auto& terminal = *watched;
    terminal.keys("F10");
    ASSERT_TRUE(terminal.shows("SysOp - Hit ESC to exit chat mode")) << terminal.screen();
    terminal.resize(100, 30);
    terminal.resize(80, 25);
    terminal.keys("o k Escape");
    ASSERT_TRUE(terminal.shows("Chat mode terminated")) << terminal.screen();
    std::string received;
    char buffer[4096];
    for (int tries = 0; tries < 100 && received.find("Chat mode terminated") == std::string::npos; ++tries) {
        ssize_t got = ::read(line.master(), buffer, sizeof buffer);
        if (got > 0) received.append(buffer, static_cast<std::size_t>(got));
    }
    auto chat = received.find("Yo!  This is Ada,\r\n");
    ASSERT_NE(chat, std::string::npos) << received;
    EXPECT_EQ(received.substr(chat + 19, 4), "ok\r\n") << received;
    EXPECT_EQ(received.find('\0'), std::string::npos);
    EXPECT_EQ(received.find('\x9a'), std::string::npos);
}

TEST_F(WatchedCall, TheTimeChangePromptEndsWhenTheCallerHangsUp) {
    auto& terminal = *watched;
    terminal.keys("F8");
    ASSERT_TRUE(terminal.shows("Minutes till user forced off?")) << terminal.screen();
    line.hang_up();  // nobody answers the sysop's prompt, and the caller hangs up
    EXPECT_TRUE(terminal.shows("exit=3")) << terminal.screen();
}

}  // namespace
}  // namespace orv::e2e
