// BBSDEV.DRP as its hosts write it, found through BBSDEV_DRP; the one drop
// file of a folder the command line names.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "door/call_time.hpp"
#include "door/drop_file.hpp"
#include "door/startup.hpp"
#include "tests/support/harness.hpp"

namespace orv::test {
namespace {

using platform::HandleKind;

// The nineteen lines, each replaceable by its number from 1.
std::string bbsdev(const std::vector<std::pair<int, std::string>>& changed = {}) {
    std::vector<std::string> l = {"1.0", "socket", "5", "Jane",  "u-7f3a", "80",         "25",       "Y",
                                  "N",   "",       "",  "UTF-8", "en_GB",  "ENiGMA 0.3", "Test BBS", "Ada Lovelace",
                                  "30",  "4",      "Y"};
    // Numbers run from 1 to 19 and are not checked: {11, "tomorrow"} replaces l[10], while 0 or 20
    // would write outside the vector.
    for (const auto& [number, text] : changed) l[static_cast<std::size_t>(number - 1)] = text;
    std::string text;
    for (const auto& line : l) text += line + "\r\n";
    return text;
}

// Supplies the environment variable, the descriptor and the folder, but no drop file; a test that
// starts h must call drop() first.
struct BbsDev : ::testing::Test {
    Harness h;
    void SetUp() override {
        h.devices.handles[5] = HandleKind::socket;
        h.devices.variables["BBSDEV_DRP"] = h.folder.file("node4/bbsdev.drp");
        ::mkdir(h.folder.file("node4").c_str(), 0755);
    }
    void drop(const std::string& text) { h.folder.write("node4/bbsdev.drp", text); }
};

TEST_F(BbsDev, EachFieldTheDoorUses) {
    // 21:10 on the board's clock, which is 20:10 UTC. The logoff cases are measured from here:
    // 20:35Z leaves 25 minutes, and 21:50 without an offset is local time and leaves 40.
    h.clock.now = {2027, 1, 3, 21, 10, 0};
    h.clock.offset_minutes = 60;  // the board's local time is UTC+1
    struct Case {
        const char* what;
        // Pairs of line number and new text, handed to bbsdev(); an empty list keeps the default
        // file.
        std::vector<std::pair<int, std::string>> changed;
        std::vector<std::string> arguments;
        bool local;
        // Empty for local play, where no port is to be opened.
        std::string port;
        // The caller is first and last name joined by a space, so a handle of one word leaves the
        // space at its end: "Jane ". The node's text has its space in front: " 4".
        std::string caller, node_text;
        // Minutes the call may last after the host's remaining time and the configured limit are
        // combined. 60 is the ceiling with no logoff or a distant one, and a logoff already past
        // still leaves 1.
        double limit;
        door::Charset charset;
    } cases[] = {
        {"a socket", {}, {}, false, "socket", "Jane ", " 4", 60, door::Charset::utf8},
        {"standard streams", {{2, "stdio"}, {3, ""}}, {}, false, "stdio", "Jane ", " 4", 60, door::Charset::utf8},
        {"local play", {{2, "LOCAL"}, {3, ""}}, {}, true, "", "Jane ", " 4", 60, door::Charset::utf8},
        // Zoë's ë is CP437's 0x89 in the game's bytes.
        {"a handle in UTF-8", {{4, "Zo\xC3\xAB"}}, {}, false, "socket", "Zo\x89 ", " 4", 60, door::Charset::utf8},
        {"a logoff in UTC",
         {{11, "2027-01-03T20:35:00Z"}},
         {},
         false,
         "socket",
         "Jane ",
         " 4",
         25,
         door::Charset::utf8},
        {"a logoff with an offset",
         {{11, "2027-01-03T21:35:30+01:00"}},
         {},
         false,
         "socket",
         "Jane ",
         " 4",
         25,
         door::Charset::utf8},
        {"a logoff in local time",
         {{11, "2027-01-03 21:50"}},
         {},
         false,
         "socket",
         "Jane ",
         " 4",
         40,
         door::Charset::utf8},
        {"a logoff already past",
         {{11, "2027-01-03T19:00:00Z"}},
         {},
         false,
         "socket",
         "Jane ",
         " 4",
         1,
         door::Charset::utf8},
        {"a logoff past DOOR.DEF's hour",
         {{11, "2027-01-04T08:00:00Z"}},
         {},
         false,
         "socket",
         "Jane ",
         " 4",
         60,
         door::Charset::utf8},
        {"CP437", {{12, "IBM437"}}, {}, false, "socket", "Jane ", " 4", 60, door::Charset::cp437},
        {"ASCII", {{12, "US-ASCII"}}, {}, false, "socket", "Jane ", " 4", 60, door::Charset::ascii},
        {"no encoding", {{12, ""}}, {}, false, "socket", "Jane ", " 4", 60, door::Charset::cp437},
        {"the command line's set holds",
         {},
         {"--charset", "cp437"},
         false,
         "socket",
         "Jane ",
         " 4",
         60,
         door::Charset::cp437},
        {"the command line's node holds", {}, {"9"}, false, "socket", "Jane ", " 9", 60, door::Charset::utf8},
        {"over a /D= drop file", {}, {"/D=DOOR32.SYS"}, false, "socket", "Jane ", " 4", 60, door::Charset::utf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness for each row keeps one row's arguments and opened port out of the next;
        // the fixture's own h only lends its clock and handles.
        Harness call;
        // Must come before start(): the minutes left are worked out against this time and offset,
        // and another clock would change the expected limits.
        call.clock = h.clock;
        call.devices.handles = h.devices.handles;
        call.devices.variables["BBSDEV_DRP"] = call.folder.file("bbsdev.drp");
        call.folder.write("bbsdev.drp", bbsdev(c.changed));
        call.arguments = c.arguments;
        // start() yields a status only when it refuses the call. The checks below read call.call,
        // so a refusal has to end the test here.
        ASSERT_FALSE(call.start());
        EXPECT_EQ(call.call->state.local_mode, c.local);
        EXPECT_EQ(call.devices.opened_port, c.port);
        EXPECT_EQ(call.call->caller.caller_first_name + " " + call.call->caller.caller_last_name, c.caller);
        EXPECT_EQ(call.call->state.node_text, c.node_text);
        // Whole minutes are expected: 21:35:30+01:00 is 25.5 minutes after 21:10 local time, and
        // the limit is 25.
        EXPECT_DOUBLE_EQ(
            door::effective_time_limit(call.call->config.time_limit_minutes, call.call->timing.host_minutes_left),
            c.limit);
        EXPECT_EQ(call.call->state.charset, c.charset);
        EXPECT_EQ(call.call->state.access_level, "30");
    }
}

TEST_F(BbsDev, AFieldTheDoorCannotUseRefusesTheFileNamingItsLine) {
    struct Case {
        std::vector<std::pair<int, std::string>> changed;
        // The end of the report, after the path and a colon; it counts lines from 1 as bbsdev()
        // does.
        std::string why;
    } cases[] = {
        {{{1, "2.0"}}, "its line 1, the version, is not 1.x"},
        {{{2, "/dev/ttyS0"}}, "its line 2, the comm type, is not local, stdio or socket"},
        {{{2, "telnet"}}, "its line 2, the comm type, is not local, stdio or socket"},
        {{{3, "five"}}, "its line 3, the socket's descriptor, is not a number"},
        {{{3, ""}}, "its line 3, the socket's descriptor, is not a number"},
        {{{4, ""}}, "its line 4, the caller's handle, is empty"},
        {{{11, "tomorrow"}}, "its line 11, the logoff time, is not an ISO 8601 time"},
        {{{11, "2027-13-01T10:00Z"}}, "its line 11, the logoff time, is not an ISO 8601 time"},
        {{{12, "KOI8-R"}}, "its line 12, the encoding, is none of IBM437, UTF-8 and US-ASCII"},
        {{{17, "guest"}}, "its line 17, the access level, is not sysop, cosysop or a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Harness call;
        call.devices.variables["BBSDEV_DRP"] = call.folder.file("BBSDEV.DRP");
        call.folder.write("BBSDEV.DRP", bbsdev(c.changed));
        EXPECT_EQ(call.start(), door::ExitStatus::startup_file_error);
        const std::string detail = call.folder.file("BBSDEV.DRP") + ": " + c.why;
        // The whole list is compared, so a second report would fail the case too. The path is
        // expected twice, once after the heading and once at the start of the bracketed detail.
        EXPECT_EQ(call.devices.reports, std::vector<std::string>{"ERRROR WITH DORINFOx.DEF FILE " +
                                                                 call.folder.file("BBSDEV.DRP") + " (" + detail + ")"});
    }
    // Short: the lines it has are named as every format's are.
    std::string whole = bbsdev();
    drop(whole.substr(0, whole.find("\r\nY\r\nN")));
    EXPECT_EQ(h.start(), door::ExitStatus::startup_file_error);
    // Stops the test when there is no report, as the next line indexes the first one.
    ASSERT_EQ(h.devices.reports.size(), 1u);
    EXPECT_NE(h.devices.reports[0].find("it ends after 7 of the 19 lines read from it"), std::string::npos);
}

TEST_F(BbsDev, ABomAndTheOtherSysopValuesAreTaken) {
    // The byte order mark sits directly before "1.0", so the version check passes only if the mark
    // is dropped first. "Socket" shows that the comm type is matched whatever its case.
    drop("\xEF\xBB\xBF" + bbsdev({{17, "sysop"}, {2, "Socket"}}));
    ASSERT_FALSE(h.start());
    // The word is kept as written and not turned into a number.
    EXPECT_EQ(h.call->state.access_level, "sysop");
    EXPECT_EQ(h.devices.opened_handle, 5);
}

// A host that points at a node folder: the one drop file there, whatever its
// case, read as its name says.
TEST(DropFolder, TheOneDropFileInAFolder) {
    // Holds both a real name and an alias; the cases expect the alias, with its first letter
    // raised: "Jsmith ", not "John Smith".
    const std::string door32 = "2\r\n5\r\n38400\r\nTest BBS\r\n3\r\nJohn Smith\r\njsmith\r\n20\r\n45\r\n1\r\n3\r\n";
    struct Case {
        std::string name, text, caller;
    } cases[] = {
        {"door32.sys", door32, "Jsmith "},
        {"Door32.Sys", door32, "Jsmith "},
        {"bbsdev.drp", bbsdev({{4, "jq"}}), "Jq "},
        {"DORINFO3.DEF",
         "Test BBS\r\nAda\r\nLovelace\r\nCOM1\r\n2400 BAUD,N,8,1\r\n 0\r\nBOB\r\nSTONE\r\nTown\r\n1\r\n30"
         "\r\n60\r\n",
         "Bob Stone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        // Both the DOOR32 text and the default BBSDEV text name descriptor 5, so it has to be
        // known before start().
        h.devices.handles[5] = HandleKind::socket;
        ::mkdir(h.folder.file("node3").c_str(), 0755);
        h.folder.write("node3/" + c.name, c.text);
        // A neighbour whose name is no drop file's must not count, or the folder would seem to
        // hold two.
        h.folder.write("node3/other.txt", "not a drop file");
        h.arguments = {"--drop-file", h.folder.file("node3")};
        ASSERT_FALSE(h.start());
        EXPECT_EQ(h.call->caller.caller_first_name + " " + h.call->caller.caller_last_name, c.caller);
    }
    Harness two;
    ::mkdir(two.folder.file("node3").c_str(), 0755);
    two.folder.write("node3/DOOR32.SYS", door32);
    // Its text is no usable drop file, yet it counts as one: the name decides, and two candidates
    // are refused rather than one being picked.
    two.folder.write("node3/chain.txt", "x\r\n");
    two.arguments = {"/D=node3"};
    EXPECT_EQ(two.start(), door::ExitStatus::startup_file_error);
    ASSERT_EQ(two.devices.reports.size(), 1u);
    EXPECT_NE(two.devices.reports[0].find("it holds more than one drop file (DOOR32.SYS and chain.txt)"),
              std::string::npos);

    // The folder is made but left empty, so the refusal is for what it lacks and not for a path
    // that does not exist.
    Harness none;
    ::mkdir(none.folder.file("node3").c_str(), 0755);
    none.arguments = {"/D=node3"};
    EXPECT_EQ(none.start(), door::ExitStatus::startup_file_error);
    ASSERT_EQ(none.devices.reports.size(), 1u);
    EXPECT_NE(none.devices.reports[0].find("it holds no drop file"), std::string::npos);
}

// Calls the option check directly, with no harness or drop file; an empty answer means the
// arguments are accepted.
TEST(DropFolder, TheDoorsOwnOptionsAreChecked) {
    struct Case {
        std::vector<std::string> arguments;
        std::string problem;
    } cases[] = {
        {{"3", "--charset", "utf-8", "--plain"}, ""},
        {{"--charset=ASCII", "/D=x"}, ""},
        {{"--charset", "latin1"}, "orvdoor: --charset takes cp437, utf-8 or ascii"},
        {{"3", "--charset"}, "orvdoor: --charset takes cp437, utf-8 or ascii"},
        {{"--drop-file"}, "orvdoor: --drop-file needs the drop file or its folder"},
        {{"--colour"}, "orvdoor: --colour is no option of the door"},
        {{"3", "-d"}, ""},  // the BBS's own line, read as ever
    };
    for (const auto& c : cases) EXPECT_EQ(door::door_option_problem(c.arguments), c.problem);
}

}  // namespace
}  // namespace orv::test
