/*
 * These tests cover start-up from the command line and the door's two text files to an open line
 * or local play. Most of them change the harness's arguments or file fields, write the files, call
 * start and then inspect h.call and the recorded devices. The files have to be written before
 * start, since that is when the door reads them. An empty result from start means the call may go
 * on; otherwise it holds the ExitStatus of the failure.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "door/startup.hpp"
#include "tests/support/harness.hpp"

namespace orv::test {
namespace {

TEST(CommandLine, NodeAndSpeedOverride) {
    // A bare /C, in either case, or one with nothing after the equals sign gives 19200, and it is
    // found inside a longer argument such as x/Cx. A given speed keeps its first five digits, so
    // 1152000 becomes 11520. A negative or non-numeric node leaves the default of 1, and no /C
    // leaves an override of 0.
    struct Case {
        std::vector<std::string> arguments;
        const char* node;
        double speed;
    } cases[] = {
        {{"3", "/C=9600"}, " 3", 9600}, {{}, " 1", 0},     {{"2", "/c"}, " 2", 19200}, {{"4", "/C="}, " 4", 19200},
        {{"/C=1152000"}, " 1", 11520},  {{"-5"}, " 1", 0}, {{"  7"}, " 7", 0},         {{"x/Cx"}, " 1", 19200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        Harness h;
        h.arguments = c.arguments;
        auto& call = h.ready_call();
        door::read_command_line(call);
        EXPECT_EQ(call.state.node_text, c.node);
        EXPECT_DOUBLE_EQ(call.state.speed_override, c.speed);
    }
}

TEST(CapitaliseName, WordsStartUpperRestLower) {
    // A letter is raised at the start or after a character that ends a word: a blank, an
    // apostrophe, a hyphen, a digit or byte 255. The backtick and the opening brace do not end
    // one, so the letter after them is lowered, as in x{Y to X{y. The literal with \xff is split
    // because a and b would otherwise be read as hex digits.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"JOHN", "John"},
                 {"mc donald", "Mc Donald"},
                 {"o'neil", "O'Neil"},
                 {"a`b", "A`b"},
                 {"x{Y", "X{y"},
                 {"MARY-ANN", "Mary-Ann"},
                 {"", ""},
                 {"3com", "3Com"},
                 {"\xff"
                  "ab",
                  "\xff"
                  "Ab"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        // capitalise_name changes its argument in place, so it works on a copy.
        std::string name = c.in;
        door::capitalise_name(name);
        EXPECT_EQ(name, c.out) << c.in;
    }
}

TEST(Startup, RemoteCallOpensTheLineWithTheDropFilesSpeedAndFraming) {
    Harness h;
    h.arguments = {"2", "/C"};
    // The drop file offers 2400 baud, and the bare /C above raises it to 19200. The E in the
    // framing is what selects seven data bits with even parity.
    h.files.drop[4] = "2400 BAUD,E,7,1";
    h.write_door_files();
    ASSERT_FALSE(h.start());
    auto& call = *h.call;
    EXPECT_FALSE(call.state.local_mode);
    EXPECT_EQ(h.devices.opened_port, "COM1");
    EXPECT_EQ(h.devices.opened_speed, 19200);
    EXPECT_TRUE(h.devices.opened_seven_even_one);
    // The framing is taken from the comma after the speed field's first part, with the fixed
    // ending CS, DS and CD added.
    EXPECT_EQ(call.caller.framing_text, ",E,7,1,CS,DS,CD");
    EXPECT_EQ(call.caller.line_speed_text, " 19200");
    EXPECT_EQ(call.caller.caller_name, "JOHN SMITH");
    // These are COM1's modem control and modem status registers, at offsets 4 and 6 from its base
    // address 0x3F8.
    EXPECT_EQ(call.state.modem_control_port, 0x3FC);
    EXPECT_EQ(call.state.modem_status_port, 0x3FE);
    // The status line shows the capitalised name, while caller_name keeps the drop file's upper
    // case. The fields are padded to fixed columns, so the blanks count.
    EXPECT_EQ(h.devices.console.status_line,
              "John Smith                     Orvanth                Node:  2       14:03:22 ");
    EXPECT_EQ(h.received(), "");
}

TEST(Startup, EightNoneOneWithoutAnE) {
    Harness h;
    ASSERT_FALSE(h.start());
    // The harness files are used unchanged here, and without an E in the speed line the framing is
    // eight data bits and no parity.
    EXPECT_FALSE(h.devices.opened_seven_even_one);
    EXPECT_EQ(h.call->caller.framing_text, ",N,8,1,CS,DS,CD");
    EXPECT_EQ(h.call->caller.line_speed_text, " 2400");
}

TEST(Startup, LocalPlayDecisions) {
    // Any one of these makes the call local: COM0 in either file, an empty drop file port, or a
    // speed of zero or below. Only COM0 in DOOR.DEF also puts the workstation notice on the
    // screen.
    struct Case {
        const char* door_port;
        const char* drop_port;
        const char* speed;
        bool notice;
    } cases[] = {
        {"COM1", "COM0", "2400 BAUD,N,8,1", false}, {"COM1", "", "2400 BAUD,N,8,1", false},
        {"COM1", "COM1", "0 BAUD,N,8,1", false},    {"COM1", "COM1", "-3", false},
        {"COM0", "COM1", "2400 BAUD,N,8,1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        Harness h;
        // Indexes start at 0, so 3 is the fourth line of each file and 4 is the fifth.
        h.files.door_def[3] = c.door_port;
        h.files.drop[3] = c.drop_port;
        h.files.drop[4] = c.speed;
        h.write_door_files();
        ASSERT_FALSE(h.start());
        EXPECT_TRUE(h.call->state.local_mode) << c.door_port << " " << c.drop_port << " " << c.speed;
        // No port may be opened in local play, even when one of the files names a real one.
        EXPECT_EQ(h.devices.opened_port, "");
        EXPECT_EQ(h.devices.console.screen.find("LOCAL WORKSTATION MODE\n") != std::string::npos, c.notice);
    }
}

TEST(Startup, SpeedOverrideIgnoredForLocalSpeed) {
    Harness h;
    h.arguments = {"1", "/C=9600"};
    // An override replaces a remote speed only. If it applied to 0 as well, /C=9600 would turn
    // local play into a remote call.
    h.files.drop[4] = "0";
    h.write_door_files();
    ASSERT_FALSE(h.start());
    EXPECT_EQ(h.call->caller.line_speed_text, " 0");
}

TEST(Startup, CallerNameFromLinesSevenAndEight) {
    // The two lines are joined with a blank and split again at the first blank, so MARY ANN and
    // JONES become Mary and Ann Jones. A double blank cuts off what follows it, which drops JR. An
    // empty line leaves its blank in the joined name: " SMITH" or "jane ".
    struct Case {
        const char* first;
        const char* last;
        const char* name;
        const char* shown_first;
        const char* shown_last;
    } cases[] = {
        {"JOHN", "SMITH", "JOHN SMITH", "John", "Smith"},
        {"MARY ANN", "JONES", "MARY ANN JONES", "Mary", "Ann Jones"},
        {"JOHN", "SMITH  JR", "JOHN SMITH", "John", "Smith"},
        {"", "SMITH", " SMITH", "", "Smith"},
        {"jane", "", "jane ", "Jane", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        Harness h;
        h.files.drop[6] = c.first;
        h.files.drop[7] = c.last;
        h.write_door_files();
        ASSERT_FALSE(h.start());
        EXPECT_EQ(h.call->caller.caller_name, c.name);
        EXPECT_EQ(h.call->caller.caller_first_name, c.shown_first);
        EXPECT_EQ(h.call->caller.caller_last_name, c.shown_last);
    }
}

TEST(Startup, SysopWithCarrierIsRemoteUnderTheSysopsNames) {
    Harness h;
    h.files.drop[6] = "SYSOP";
    h.files.drop[7] = "X";
    h.write_door_files();
    ASSERT_FALSE(h.start());
    EXPECT_FALSE(h.call->state.local_mode);
    // The joined name stays as the drop file has it; only the separate first and last names are
    // replaced by the sysop's from DOOR.DEF.
    EXPECT_EQ(h.call->caller.caller_name, "SYSOP X");
    EXPECT_EQ(h.call->caller.caller_first_name, "Ada");
    EXPECT_EQ(h.call->caller.caller_last_name, "Lovelace");
}

TEST(Startup, SysopWithoutCarrierPlaysLocally) {
    Harness h;
    h.files.drop[6] = "SYSOP";
    h.write_door_files();
    // The carrier is probed before the line is opened, so a sysop without one ends up in local
    // play with no port opened at all.
    h.devices.carrier_at_probe = false;
    ASSERT_FALSE(h.start());
    EXPECT_TRUE(h.call->state.local_mode);
    EXPECT_EQ(h.devices.opened_port, "");
}

TEST(Startup, PortOtherThanComOneOrTwoIsADropFileFailure) {
    Harness h;
    h.files.door_def[3] = "COM3";
    h.write_door_files();
    auto status = h.start();
    ASSERT_EQ(status, door::ExitStatus::startup_file_error);
    // Ports other than COM1 get the second register address, COM2's 0x2FC, before start-up fails.
    // The call object is still there to inspect after the failure.
    EXPECT_EQ(h.call->state.modem_control_port, 0x2FC);
    EXPECT_EQ(h.devices.console.screen, "ERRROR WITH DORINFOx.DEF FILE DORINFO1.DEF\n");
    // DTR is raised on the port exactly as DOOR.DEF names it, even though start-up refuses that
    // port.
    EXPECT_EQ(h.devices.dtr_raised, std::vector<std::string>{"COM3"});
    EXPECT_FALSE(h.folder.exists("ERRORS.DOR"));
    EXPECT_EQ(h.received(), "");
}

TEST(Startup, LocalPlayWithoutATerminalStopsAtOnce) {
    Harness h;
    h.files.door_def[3] = "COM0";
    h.write_door_files();
    // Local play needs a screen and keyboard, so a headless console is a failure of its own here.
    // A remote call can go on without one, as the next test shows.
    h.devices.headless_console = true;
    EXPECT_EQ(h.start(), door::ExitStatus::no_terminal);
    ASSERT_EQ(h.devices.reports.size(), 1u);
    EXPECT_NE(h.devices.reports[0].find("terminal"), std::string::npos);
}

TEST(Startup, NoLocalScreenWhenTheLineIsTheDoorsOwnTerminal) {
    Harness remote;
    // When the caller's line is the terminal the door itself runs in, a local mirror would write
    // into the same terminal, so the console has to be headless.
    remote.devices.own_terminal = true;
    ASSERT_FALSE(remote.start());
    EXPECT_TRUE(remote.call->console->headless());
    EXPECT_EQ(remote.devices.opened_port, "COM1");

    Harness local;  // local play opens no line, so the terminal is the sysop's
    local.files.door_def[3] = "COM0";
    local.write_door_files();
    local.devices.own_terminal = true;
    ASSERT_FALSE(local.start());
    EXPECT_FALSE(local.call->console->headless());
}

TEST(Startup, DoorDefFieldsWithQuotesCommasAndBlanks) {
    Harness h;
    // Eight fields on six lines: a comma or a line end closes a field, and \n works as well as
    // \r\n. Leading blanks are dropped, quotes protect a comma, and text after the closing quote
    // is skipped. The 5 keeps its trailing blank, and the last field needs no line end.
    h.folder.write("DOOR.DEF", "  Ada,\"Love, lace\" junk\nDORINFO1.DEF\r\nCOM1,\"My, BBS\"\r\nx\r\n5 \r\n0.5");
    ASSERT_FALSE(h.start());
    auto& config = h.call->config;
    EXPECT_EQ(config.sysop_first_name, "Ada");
    EXPECT_EQ(config.sysop_last_name, "Love, lace");
    EXPECT_EQ(config.bbs_name, "My, BBS");
    EXPECT_EQ(config.idle_minutes_text, "5 ");
    EXPECT_DOUBLE_EQ(config.time_limit_minutes, 0.5);
}

// A hand-edited DOOR.DEF: each field that is not what it should be gets one
// line, in the system log and on standard error alike, naming its line; the
// door still reads it as it always has. A sound file gets none.
TEST(Startup, DoorDefFieldsThatAreNotWhatTheyShouldBeAreNamed) {
    // The field number counts from 1, as in the message, and is reduced by one for the index. A
    // control byte appears in the message as a question mark, so it cannot act on the sysop's
    // screen.
    struct Case {
        std::size_t field;
        const char* holds;
        const char* line;
    } cases[] = {
        {8, "sixty", "DOOR.DEF line 8 holds \"sixty\", the minutes of a call, which is no number"},
        {8, "0", "DOOR.DEF line 8 holds \"0\", the minutes of a call, which is no time at all"},
        {7, "five", "DOOR.DEF line 7 holds \"five\", the minutes a reply may wait, which is no number"},
        {4, "COM3", "DOOR.DEF line 4 holds \"COM3\", which is no port"},
        {5, "My\x1b[2JBBS", "DOOR.DEF line 5 holds \"My?[2JBBS\", with a control byte in it"},
        {1,
         "A\x07"
         "da",
         "DOOR.DEF line 1 holds \"A?da\", with a control byte in it"},
        {3, "", "DOOR.DEF line 3 holds \"\", which names no drop file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Harness h;
        h.files.door_def[c.field - 1] = c.holds;
        h.write_door_files();
        // The result is ignored because some of these values, such as COM3, also make start-up
        // fail; what matters is the line about the field.
        h.start();
        ASSERT_FALSE(h.devices.system_log.empty());
        // Later failures may add entries of their own, so only those starting with DOOR.DEF are
        // counted. The field's line still has to come first.
        EXPECT_EQ(std::count_if(h.devices.system_log.begin(), h.devices.system_log.end(),
                                [](const std::string& line) { return line.starts_with("DOOR.DEF"); }),
                  1);
        EXPECT_TRUE(h.devices.system_log[0].starts_with(c.line)) << h.devices.system_log[0];
        ASSERT_FALSE(h.devices.reports.empty());
        EXPECT_EQ(h.devices.reports[0], h.devices.system_log[0]);
        // Text that is no number reads as 0 minutes, just like "0" itself. The other cases keep
        // the harness's 60.
        EXPECT_EQ(h.call->config.time_limit_minutes, c.field == 8 ? 0 : 60);  // read as it always was
    }
    Harness sound;
    sound.start();
    EXPECT_TRUE(sound.devices.system_log.empty());
}

}  // namespace
}  // namespace orv::test
