/*
 * These tests pin how a call or a failed start comes to an end: what the caller receives, what the
 * sysop sees, and which failures reach ERRORS.DOR. Each one builds a Harness, whose folder, clock,
 * line and console stand in for the real ones, then damages a file or a device and runs the whole
 * door, one step of it, or handle_error. The ExitStatus tells a startup file error from a logged
 * failure, and the tests check that only the latter writes ERRORS.DOR. Expected times rest on the
 * harness clock, which moves only where a test advances it.
 */
#include <gtest/gtest.h>

#include "door/exits.hpp"
#include "door/output.hpp"
#include "platform/error.hpp"
#include "tests/support/harness.hpp"

namespace orv::test {
namespace {

// Error number 62 stamped with the clock's starting time, so a test can compare against this text
// only while it has not advanced the clock. ERRORS.DOR holds it with a line end added, and the
// reports add a colon and a detail.
const std::string log_line = "Error > 62 File >Orvanth Date >12-20-1991 14:03:22";

TEST(Ends, ReturnToBbsSaysWhereAndClosesTheLine) {
    Harness h;
    auto& call = h.ready_call();
    // run_step gives back the status with which the step ended the call, so the closed line and
    // console can be checked after return_to_bbs is done.
    EXPECT_EQ(h.run_step([&] { door::return_to_bbs(call); }), door::ExitStatus::normal);
    EXPECT_EQ(h.received(), "Returning to Test BBS\r\n");
    EXPECT_TRUE(h.devices.line.closed);
    EXPECT_TRUE(h.devices.console.closed);
    EXPECT_FALSE(h.folder.exists("ERRORS.DOR"));
}

TEST(Ends, MissingDoorDefIsShownLocallyAndNotLogged) {
    Harness h;
    std::remove(h.folder.file("DOOR.DEF").c_str());
    EXPECT_EQ(h.run(), door::ExitStatus::startup_file_error);
    // The sysop learns which file in which folder, and why.
    const std::string detail = h.folder.file("DOOR.DEF") + ": No such file or directory";
    EXPECT_EQ(h.devices.reports, std::vector<std::string>{"ERROR WITH DOOR's DEF FILE (" + detail + ")"});
    EXPECT_EQ(h.devices.system_log, std::vector<std::string>{"node 1: ERROR WITH DOOR's DEF FILE: " + detail});
    EXPECT_TRUE(h.devices.dtr_raised.empty());  // no port was chosen yet
    EXPECT_FALSE(h.folder.exists("ERRORS.DOR"));
    EXPECT_EQ(h.received(), "");
}

TEST(Ends, ShortDoorDefIsLoggedAsInputPastEnd) {
    Harness h;
    // Keeping 5 of the 8 fields makes the read of the sixth run out of file. Changes to h.files
    // take effect through write_door_files, which therefore comes before run.
    h.files.door_def.resize(5);
    h.write_door_files();
    // A short DOOR.DEF is a logged failure with number 62, unlike a missing one, which ends as
    // startup_file_error and leaves no ERRORS.DOR.
    EXPECT_EQ(h.run(), door::ExitStatus::logged_failure);
    EXPECT_EQ(h.folder.read("ERRORS.DOR"), log_line + "\r\n");
    // The sysop learns which file and what is wrong with it.
    const std::string detail = h.folder.file("DOOR.DEF") + ": it ends after 5 of the 8 fields read from it";
    EXPECT_EQ(h.devices.reports, std::vector<std::string>{log_line + ": " + detail});
    EXPECT_EQ(h.devices.system_log, std::vector<std::string>{"node 1: " + log_line + ": " + detail});
}

TEST(Ends, DropFileFailuresShowTheStartupMessageAndRaiseDtr) {
    struct Case {
        const char* name;
        std::function<void(Harness&)> damage;
    } cases[] = {
        {"missing", [](Harness& h) { std::remove(h.folder.file("DORINFO1.DEF").c_str()); }},
        {"short", [](Harness& h) { h.folder.write("DORINFO1.DEF", "a\r\nb\r\nc\r\n"); }},
        {"empty", [](Harness& h) { h.folder.write("DORINFO1.DEF", ""); }},
        {"huge line", [](Harness& h) { h.folder.write("DORINFO1.DEF", std::string(40000, 'x')); }},
    };
    // The loop variable is a reference into the array, so its address minus that of the first
    // element is the case index shown in the trace.
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        Harness h;
        c.damage(h);
        EXPECT_EQ(h.run(), door::ExitStatus::startup_file_error) << c.name;
        // Only the start of the screen and of the system log entry is fixed here, while the
        // parting text must match exactly.
        EXPECT_TRUE(h.devices.console.screen.starts_with("ERRROR WITH DORINFOx.DEF FILE DORINFO1.DEF\n")) << c.name;
        // The assertion stops the test before the next check indexes an empty log.
        ASSERT_EQ(h.devices.system_log.size(), 1u) << c.name;
        EXPECT_TRUE(h.devices.system_log[0].starts_with("node 1: ERRROR WITH DORINFOx.DEF FILE DORINFO1.DEF"))
            << c.name;
        EXPECT_EQ(h.devices.console.parting, "ERRROR WITH DORINFOx.DEF FILE DORINFO1.DEF") << c.name;
        // DOOR.DEF has been read by the time the drop file fails, so its port is known and DTR can
        // be raised. With DOOR.DEF itself missing, the list stays empty.
        EXPECT_EQ(h.devices.dtr_raised, std::vector<std::string>{"COM1"}) << c.name;
        EXPECT_FALSE(h.folder.exists("ERRORS.DOR")) << c.name;
        EXPECT_EQ(h.received(), "") << c.name;
    }
}

TEST(Ends, FailureDuringPlayIsShownToTheCallerAndLogged) {
    Harness h;
    // A Herodb of 900 blanks lets start-up and the colour question pass and makes the run fail
    // after the answer, while the caller is still connected.
    h.folder.write("Herodb", std::string(900, ' '));
    h.type("n\r");
    EXPECT_EQ(h.run(), door::ExitStatus::logged_failure);
    // The order matters: the prompt, the echoed answer with its line end, then the log line. The
    // caller answered n, so no colour sequences surround the text.
    EXPECT_EQ(h.received(), "Do you want color graphics? <Y/N>n\r\n" + log_line + "\r\n");
    EXPECT_NE(h.devices.console.screen.find(log_line + "\n"), std::string::npos);
    EXPECT_EQ(h.folder.read("ERRORS.DOR"), log_line + "\r\n");
    EXPECT_TRUE(h.devices.line.closed);
}

TEST(Ends, FailuresOfTwoCallsAreLoggedInOrder) {
    Harness h;
    auto& first = h.ready_call();
    EXPECT_EQ(door::handle_error(first, 53), door::ExitStatus::logged_failure);
    // Sixty seconds turn 14:03:22 into 14:04:22, which tells the two entries apart and shows that
    // the second is appended rather than replacing the first.
    h.clock.advance(60);
    auto& second = h.ready_call();
    EXPECT_EQ(door::handle_error(second, 61), door::ExitStatus::logged_failure);
    EXPECT_EQ(h.folder.read("ERRORS.DOR"),
              "Error > 53 File >Orvanth Date >12-20-1991 14:03:22\r\n"
              "Error > 61 File >Orvanth Date >12-20-1991 14:04:22\r\n");
}

TEST(Ends, TheLogLineIsKeptWhenShowingItEndsTheCall) {
    Harness h;
    auto& call = h.ready_call();
    // With the carrier gone, sending the log line to the caller would by itself end the call as
    // carrier_lost.
    h.devices.line.carrier = false;
    // No run_step surrounds this call, so handle_error has to deal with the lost carrier itself
    // and still return logged_failure, with the entry already kept in the file.
    EXPECT_EQ(door::handle_error(call, 57), door::ExitStatus::logged_failure);
    EXPECT_EQ(h.folder.read("ERRORS.DOR"), "Error > 57 File >Orvanth Date >12-20-1991 14:03:22\r\n");
}

TEST(Ends, ErrorNumbersFollowTheDoorsTable) {
    // Several errno values may share a number, as EACCES and EPERM both give 70, so the number
    // alone does not identify the cause.
    struct Case {
        int error_code, number;
    } cases[] = {{ENOENT, 53}, {EIO, 57}, {ENOSPC, 61}, {EACCES, 70}, {EPERM, 70}, {ENOTDIR, 76}, {EMFILE, 67}};
    for (const auto& c : cases) EXPECT_EQ(platform::number_for_errno(c.error_code), c.number) << c.error_code;
}

}  // namespace
}  // namespace orv::test
