// Whatever stands in the door folder in place of the lock files or the error
// log, a FIFO, a folder or a dangling link, the node ends at once with error
// 75 instead of waiting on it for good.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include <functional>

#include "player/roster.hpp"
#include "tests/e2e/door_call.hpp"
#include "tests/e2e/terminal.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/log_listener.hpp"

namespace orv::e2e {
namespace {

const std::string prompt = "Command <?CEFHLMQSTV> ";

// Fits the table's path column as it stands. The name has to match the owner of the character put
// in the roster, or the obstacle would lie on a lock this call does not take.
std::string caller_lock(const test::TempFolder& folder) {
    return player::caller_lock_path(folder.file("Herodb"), "JOHN SMITH");
}

// Each obstacle is tried twice, with an ordinary error log and with a FIFO in its place, since the
// report of the failure must not block either.
TEST(HostileFolder, NoFileInPlaceOfALockCanHoldTheNode) {
    struct Case {
        const char* what;
        std::function<std::string(const test::TempFolder&)> path;
        // Returns the system call's own status, so 0 means the obstacle is in place.
        std::function<int(const std::string&)> make;
        bool at_camp;  // the save's lock; the others are taken at entry
    } cases[] = {
        {"FIFO slot lock", [](auto& f) { return f.file("Herodb.slot1"); },
         [](auto& p) { return ::mkfifo(p.c_str(), 0600); }, false},
        {"FIFO caller lock", caller_lock, [](auto& p) { return ::mkfifo(p.c_str(), 0600); }, false},
        {"FIFO save lock", [](auto& f) { return f.file("Herodb.lock"); },
         [](auto& p) { return ::mkfifo(p.c_str(), 0600); }, true},
        {"folder as slot lock", [](auto& f) { return f.file("Herodb.slot1"); },
         [](auto& p) { return ::mkdir(p.c_str(), 0700); }, false},
        {"dangling link as save lock", [](auto& f) { return f.file("Herodb.lock"); },
         [](auto& p) { return ::symlink("/nonexistent/orvanth-lock", p.c_str()); }, true},
    };
    for (const auto& c : cases) {
        // The index comes from the distance between addresses, so c has to stay a reference into
        // cases; a copy would give a meaningless number.
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        for (bool log_is_fifo : {false, true}) {
            test::TempFolder folder;
            prepare_remote_folder(folder.path());
            // With a character of his own in slot 1 the caller goes from the colour question
            // straight to the command prompt, and the slot lock he needs is Herodb.slot1.
            folder.write("Herodb", test::roster_bytes({{1, test::character("HERO", "JOHN SMITH", 16, 25)}}));
            ::unlink(c.path(folder).c_str());  // rosterinit has made the save lock
            // mkfifo, mkdir and symlink fail when the name is already taken, so the path has to be
            // cleared before this.
            ASSERT_EQ(c.make(c.path(folder)), 0) << c.what;
            if (log_is_fifo) {
                // Opening a FIFO to write normally blocks until somebody reads it, and nobody
                // reads this one.
                ASSERT_EQ(::mkfifo(folder.file("ERRORS.DOR").c_str(), 0600), 0);
            }
            DoorProcess door(folder.path(), {"1"});
            door.read_until("Do you want color graphics? <Y/N>");
            door.send("n\r");
            // The save's lock is not needed at entry, so here the call must first get as far as
            // the prompt and then camp to meet the obstacle.
            if (c.at_camp) {
                door.read_until(prompt);
                door.send("c\ry\r");
            }
            door.read_until("Error > 75 File >Orvanth");
            EXPECT_EQ(door.wait_exit(), 2) << c.what;
            struct stat log {};
            ASSERT_EQ(::stat(folder.file("ERRORS.DOR").c_str(), &log), 0) << c.what;
            // A FIFO is judged by its type alone: reading it here, with no writer, would hang the
            // test itself.
            if (log_is_fifo) {
                EXPECT_TRUE(S_ISFIFO(log.st_mode)) << c.what;  // left as it was, with no line
            } else {
                EXPECT_EQ(folder.read("ERRORS.DOR").substr(0, 10), "Error > 75") << c.what;
            }
        }
    }
}

// A link to an existing regular file is followed, unlike the obstacles above. The FIFO on the slot
// lock is there to bring about an error that has to be logged.
TEST(HostileFolder, TheErrorLogMayBeALinkToAFileElsewhere) {
    test::TempFolder folder, elsewhere;
    prepare_remote_folder(folder.path());
    // The target is made first, so that the link does not dangle.
    elsewhere.write("orvanth.log", "");
    ASSERT_EQ(::symlink(elsewhere.file("orvanth.log").c_str(), folder.file("ERRORS.DOR").c_str()), 0);
    ASSERT_EQ(::mkfifo(folder.file("Herodb.slot1").c_str(), 0600), 0);
    folder.write("Herodb", test::roster_bytes({{1, test::character("HERO", "JOHN SMITH", 16, 25)}}));
    DoorProcess door(folder.path(), {"1"});
    door.read_until("Do you want color graphics? <Y/N>");
    door.send("n\r");
    EXPECT_EQ(door.wait_exit(), 2);
    EXPECT_EQ(elsewhere.read("orvanth.log").substr(0, 10), "Error > 75");
}

using test::LogListener;

TEST(HostileFolder, FailuresReachTheSystemLogWhenTheErrorLogCannotBeWritten) {
    test::TempFolder folder;
    prepare_remote_folder(folder.path());
    folder.write("Herodb", test::roster_bytes({{1, test::character("HERO", "JOHN SMITH", 16, 25)}}));
    ASSERT_EQ(::mkfifo(folder.file("Herodb.slot1").c_str(), 0600), 0);
    // A folder cannot be opened for writing, whoever runs the test, so this works for root too.
    ASSERT_EQ(::mkdir(folder.file("ERRORS.DOR").c_str(), 0700), 0);  // no line can go there
    // Listens before the door starts, so that the socket is there when the failure is sent.
    LogListener log(folder.file("log.sock"));
    {
        // The block ends this door before the second half of the test starts another under the
        // same name.
        DoorProcess door(folder.path(), {"1"});
        door.read_until("Do you want color graphics? <Y/N>");
        door.send("n\r");
        EXPECT_EQ(door.wait_exit(), 2);
        EXPECT_NE(door.standard_error().find("Error > 75 File >Orvanth"), std::string::npos);
    }
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    // The number is facility times 8 plus severity: 1 * 8 + 3 = 11.
    EXPECT_TRUE(lines[0].starts_with("<11>")) << lines[0];  // facility user, severity error
    EXPECT_NE(lines[0].find(" orvdoor["), std::string::npos) << lines[0];
    // The process number and the date change from run to run, so the line is checked in pieces
    // around them.
    EXPECT_NE(lines[0].find("]: node 1: Error > 75 File >Orvanth Date >"), std::string::npos) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(folder.file("Herodb.slot1") + ": not a regular file")) << lines[0];

    // A start-up failure, with the folder and file it looked for.
    test::TempFolder empty;
    // A new folder holds no DOOR.DEF, so node 3 fails before any call begins. That ends with
    // status 1, where a failure during the call gives 2.
    LogListener startup_log(empty.file("log.sock"));
    DoorProcess door(empty.path(), {"3"});
    EXPECT_EQ(door.wait_exit(), 1);
    lines = startup_log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with("]: node 3: ERROR WITH DOOR's DEF FILE: " + empty.file("DOOR.DEF") +
                                   ": No such file or directory"))
        << lines[0];
}

// A DOOR.DEF of random bytes and a drop file named with escape sequences:
// the sysop reads of both on standard error, and no byte of it is a control
// byte that would act on the terminal or journal showing it.
TEST(HostileFolder, NoControlByteReachesStandardError) {
    test::TempFolder folder;
    prepare_remote_folder(folder.path());
    // The literal is broken after \x9b because a hex escape takes in all hex digits that follow:
    // unbroken, the 1 of "1m" would become part of it. The eighth line, "sixty", is the one that
    // is not a number and stops the door.
    folder.write("DOOR.DEF", std::string("Ada\r\nLove\x1b]0;PWN\x07"
                                         "lace\r\nDROP\x1b[2J\x9b"
                                         "1m.DEF\r\nCOM1\r\n") +
                                 "B\x01\x02S\r\nx\r\n\x7f\x1b\r\nsixty\r\n");
    DoorProcess door(folder.path(), {"1"});
    EXPECT_EQ(door.wait_exit(), 1);
    const std::string said = door.standard_error();
    EXPECT_NE(said.find("DOOR.DEF line 8 holds \"sixty\""), std::string::npos) << said;
    // One question mark stands for each control byte, here ESC and BEL, and the printable text
    // around them stays, so the sysop can still recognise the line.
    EXPECT_NE(said.find("DOOR.DEF line 2 holds \"Love?]0;PWN?lace\""), std::string::npos) << said;
    // Allows the newline and 32 to 126, which shuts out DEL and bytes from 128 up, such as \x9b.
    // As an unsigned char that one is reported as 155, not as a negative number.
    for (unsigned char c : said) EXPECT_TRUE(c == '\n' || (c >= 32 && c < 127)) << int(c) << " in " << said;
}

// A player file missing or too short: the sysop reads which file and why on
// standard error and in the system log, on a line and in local play alike.
TEST(HostileFolder, EachFailureNamesItsFileAndReason) {
    struct Case {
        const char* what;
        std::string herodb;  // empty: none
        std::string error, why;
    } cases[] = {
        {"no player file", "", "Error > 53", ": No such file or directory"},
        {"a player file of 100 bytes", std::string(100, 'x'), "Error > 62",
         ": 100 bytes; a player file holds at least 1800"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        for (bool local : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (local ? ", local" : ", on a line"));
            test::TempFolder folder;
            prepare_remote_folder(folder.path());
            // The prepared folder may already hold a player file, which would spoil the case that
            // needs none.
            std::remove(folder.file("Herodb").c_str());
            if (!c.herodb.empty()) folder.write("Herodb", c.herodb);
            // The same text is looked for at the end of standard error and of the system log line,
            // and must be absent from ERRORS.DOR.
            const std::string detail = folder.file("Herodb") + c.why;
            LogListener log(folder.file("log.sock"));
            std::string standard_error;
            if (local) {
                if (run_command("command -v tmux >/dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
                folder.write("DOOR.DEF", "Ada\r\nLovelace\r\nDORINFO1.DEF\r\nCOM0\r\nTest BBS\r\nx\r\n5\r\n60\r\n");
                // Standard error goes to a file to keep it apart from the screen. The echo puts
                // the exit status where the test can read it, and the sleep keeps the terminal
                // open long enough for that.
                Terminal terminal("cd " + folder.path() + " && ORVDOOR_SYSLOG_SOCKET=" + folder.file("log.sock") + " " +
                                  ORVDOOR_PATH " 1 2>stderr.txt; echo exit=$?; sleep 30");
                ASSERT_TRUE(terminal.shows("Do you want color graphics? <Y/N>")) << terminal.screen();
                terminal.keys("n Enter");
                ASSERT_TRUE(terminal.shows("exit=2")) << terminal.screen();
                standard_error = folder.read("stderr.txt");
            } else {
                DoorProcess door(folder.path(), {"1"});
                door.read_until("Do you want color graphics? <Y/N>");
                door.send("n\r");
                door.read_until(c.error);
                EXPECT_EQ(door.wait_exit(), 2);
                standard_error = door.standard_error();
            }
            EXPECT_TRUE(standard_error.starts_with(c.error)) << standard_error;
            EXPECT_TRUE(standard_error.ends_with(detail + "\n")) << standard_error;
            auto lines = log.lines();
            // Exactly one line: a failure reported twice would fail here as well.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("]: node 1: " + c.error), std::string::npos) << lines[0];
            EXPECT_TRUE(lines[0].ends_with(detail)) << lines[0];
            EXPECT_TRUE(folder.read("ERRORS.DOR").starts_with(c.error + " File >Orvanth Date >"));
            EXPECT_EQ(folder.read("ERRORS.DOR").find(detail), std::string::npos);  // as it was
        }
    }
}

}  // namespace
}  // namespace orv::e2e
