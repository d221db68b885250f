// Start-up as today's hosts start the door: the drop file named on the
// command line, DOOR32.SYS with each comm type, and its failures.

#include <gtest/gtest.h>

#include "door/call_time.hpp"
#include "tests/support/harness.hpp"

namespace orv::test {
namespace {

using platform::HandleKind;

// Line 6 is the user's real name, line 7 his handle (the login).
std::string door32(const std::string& type, const std::string& handle, const std::string& login = "Jane Q Public",
                   const std::string& minutes = "25", const std::string& node = "7", const std::string& end = "\r\n",
                   const std::string& real_name = "Jane Public") {
    return type + end + handle + end + "38400" + end + "Test BBS" + end + "12" + end + real_name + end + login + end +
           "50" + end + minutes + end + "1" + end + node;
}

// The argument is in lower case and drop writes the name in capitals, so a start with this harness
// also has to find the file whatever its case.
struct Door32 : ::testing::Test {
    Harness h;
    void SetUp() override { h.arguments = {"/D=door32.sys"}; }
    void drop(const std::string& text) { h.folder.write("DOOR32.SYS", text); }
};

TEST_F(Door32, TheCommandLineNamesTheDropFileFoundInAnyCase) {
    drop(door32("2", "5"));
    // Makes handle 5 a socket to the scripted devices; comm type 2 takes the handle itself only
    // then.
    h.devices.handles[5] = HandleKind::socket;
    // start gives an exit status only when start-up ended the call, so false here means that the
    // call goes on.
    ASSERT_FALSE(h.start());
    // The path is kept as it was given, not as the file is spelled on disk.
    EXPECT_EQ(h.call->config.drop_file_path, "door32.sys");
    EXPECT_EQ(h.call->caller.caller_name, "Jane Q Public");
    // Split at the first space: whatever follows it is the last name.
    EXPECT_EQ(h.call->caller.caller_first_name, "Jane");
    EXPECT_EQ(h.call->caller.caller_last_name, "Q Public");

    Harness other;
    other.arguments = {"3", "-d", "Drops/Door32.Sys", "/c"};
    ::mkdir(other.folder.file("Drops").c_str(), 0755);
    other.folder.write("Drops/DOOR32.SYS", door32("1", "0"));
    ASSERT_FALSE(other.start());
    // The node on the command line wins over the 7 in the file, and is padded to two characters.
    EXPECT_EQ(other.call->state.node_text, " 3");
    // Handle 0 was not set up as a terminal, so comm type 1 falls back to the port.
    EXPECT_EQ(other.devices.opened_port, "COM1");
    EXPECT_EQ(other.devices.opened_speed, 19200);  // /C still applies to the rest of the line

    // The message quotes the path as given.
    Harness missing;
    missing.arguments = {"/D=/no/such/Door32.sys"};
    EXPECT_EQ(missing.start(), door::ExitStatus::startup_file_error);
    EXPECT_EQ(missing.devices.console.screen,
              "ERRROR WITH DORINFOx.DEF FILE /no/such/Door32.sys\n/no/such/Door32.sys: No such file or directory\n");
}

TEST_F(Door32, EachCommType) {
    // Type 0 is local even with a usable socket. Type 1 uses the handle if it is a terminal, else
    // COM1. Type 2 uses it if it is a socket, else stdio, and a terminal does not count as one.
    struct Case {
        std::string type;
        HandleKind handle;
        bool local;
        std::string port;
    } cases[] = {
        {"0", HandleKind::socket, true, ""},      {"1", HandleKind::terminal, false, "terminal"},
        {"1", HandleKind::other, false, "COM1"},  {"2", HandleKind::socket, false, "socket"},
        {"2", HandleKind::other, false, "stdio"}, {"2", HandleKind::terminal, false, "stdio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        Harness call;
        call.arguments = {"/D=DOOR32.SYS"};
        call.folder.write("DOOR32.SYS", door32(c.type, "9"));
        call.devices.handles[9] = c.handle;
        ASSERT_FALSE(call.start()) << c.type;
        EXPECT_EQ(call.call->state.local_mode, c.local) << c.type << c.port;
        EXPECT_EQ(call.devices.opened_port, c.port) << c.type << c.port;
        // Only the two ports that stand for the handle from the file open 9; in the other cases no
        // handle is opened and the value stays -1.
        int handle = c.port == "terminal" || c.port == "socket" ? 9 : -1;
        EXPECT_EQ(call.devices.opened_handle, handle) << c.type << c.port;
    }
}

TEST_F(Door32, NodeTimeLimitAndNames) {
    // The limit is the smaller of the configured 60 and the host's minutes: 25 gives 25 and 90
    // gives 60. Minutes of 0 or below do not end the call at once but leave the 60. A node that is
    // no number, or 0, becomes 1. A login of one word leaves the last name empty, hence the space
    // at the end of "Jane ".
    struct Case {
        std::vector<std::string> arguments;
        std::string login, minutes, node;
        std::string node_text, caller_name;
        double limit;
    } cases[] = {
        {{"/D=door32.sys"}, "Jane Q Public", "25", "7", " 7", "Jane Q Public", 25},
        {{"4", "/D=door32.sys"}, "Jane", "90", "7", " 4", "Jane ", 60},
        {{"/D=door32.sys"}, "", "0", "x", " 1", "Jane Public", 60},  // no handle: the real name
        {{"/D=door32.sys"}, "  ", "-5", "0", " 1", "Jane Public", 60},
        {{"/D=door32.sys"}, "SYSOP", "12.5", "2", " 2", "Ada Lovelace", 12.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        Harness call;
        call.arguments = c.arguments;
        SCOPED_TRACE(c.login);
        call.folder.write("DOOR32.SYS", door32("2", "5", c.login, c.minutes, c.node));
        call.devices.handles[5] = HandleKind::socket;
        ASSERT_FALSE(call.start());
        EXPECT_EQ(call.call->state.node_text, c.node_text);
        // Both parts are kept apart in the call and joined only by this function, so the test asks
        // it and not the config.
        EXPECT_DOUBLE_EQ(
            door::effective_time_limit(call.call->config.time_limit_minutes, call.call->timing.host_minutes_left),
            c.limit);
        EXPECT_DOUBLE_EQ(call.call->config.time_limit_minutes, 60);  // the configuration stays as read
        EXPECT_EQ(call.call->caller.caller_first_name + " " + call.call->caller.caller_last_name, c.caller_name);
    }
}

// Two accounts of one host that typed the same real name are two callers:
// each has his own character.
TEST_F(Door32, TheHandleNamesTheCallerNotTheRealName) {
    // Unlike the other tests here this one plays whole calls with run, so the maps and a roster
    // must exist.
    h.folder.write("map.dat", map_with({}));
    h.folder.write("dun1.dat", map_with({}));
    h.write_roster();
    h.devices.handles[5] = HandleKind::socket;
    for (const char* login : {"alpha", "beta"}) {
        SCOPED_TRACE(login);
        // A new line for the second caller, without the first one's output or closed state. The
        // folder stays, since the roster in it has to carry the first character over.
        h.devices.line = {};
        drop(door32("2", "5", login, "25", "7", "\r\n", "Jane Doe"));
        // The real name is the same for both, only the login differs. The replies name the hero
        // after the login and end with c and y, Camp and its confirmation, which gives the normal
        // exit.
        h.type("n\r" + std::string(login) + "hero\rh\rq\rc\ry\r");
        EXPECT_EQ(h.run(), door::ExitStatus::normal);
    }
    auto saved = h.read_roster();
    // The space after the login shows that the owner's name ends there. Had the real name been
    // used, the second caller would have been taken for the owner of slot 1 and slot 2 would not
    // be his.
    EXPECT_EQ(saved[1].owner_name.substr(0, 6), "alpha ");
    EXPECT_EQ(saved[1].name.substr(0, 9), "ALPHAHERO");
    EXPECT_EQ(saved[2].owner_name.substr(0, 5), "beta ");
    EXPECT_EQ(saved[2].name.substr(0, 8), "BETAHERO");
}

TEST_F(Door32, LineEndsOfEveryKind) {
    // The pair \r\n must count as one end: taken as two, it would put an empty line after each
    // line and move the name and the node from their places.
    for (std::string end : {"\r\n", "\n", "\r"}) {
        Harness call;
        call.arguments = {"/D=door32.sys"};
        call.folder.write("DOOR32.SYS", door32("2", "5", "Jane Doe", "25", "7", end));  // no end after line 11
        call.devices.handles[5] = HandleKind::socket;
        ASSERT_FALSE(call.start());
        EXPECT_EQ(call.call->caller.caller_name, "Jane Doe");
        EXPECT_EQ(call.call->state.node_text, " 7");
    }
}

TEST_F(Door32, FailuresAreTheDropFileFailure) {
    std::string full = door32("2", "5");
    const std::string bad_type = "its first line, the comm type, is not 0, 1 or 2";
    // Cutting at the last line end leaves 10 lines. The garbage has no line end and still counts
    // as 1 line, and its length is reported rather than its bad comm type, so the count is checked
    // first.
    struct Case {
        std::string text, why;
    } cases[] = {
        {full.substr(0, full.rfind("\r\n")), "it ends after 10 of the 11 lines read from it"},
        {door32("3", "5"), bad_type},
        {door32("two", "5"), bad_type},
        {"\x01\x02garbage", "it ends after 1 of the 11 lines read from it"},
        {"", "it ends after 0 of the 11 lines read from it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Harness call;
        call.arguments = {"/D=door32.sys"};
        call.folder.write("DOOR32.SYS", c.text);
        EXPECT_EQ(call.start(), door::ExitStatus::startup_file_error);
        // The detail names the file as found on disk, in capitals, while the message before it
        // keeps the spelling of the argument. The console gets the two on separate lines, the
        // report gets them in one with the detail in brackets.
        const std::string detail = call.folder.file("DOOR32.SYS") + ": " + c.why;
        EXPECT_EQ(call.devices.console.screen, "ERRROR WITH DORINFOx.DEF FILE door32.sys\n" + detail + "\n");
        EXPECT_EQ(call.devices.reports,
                  std::vector<std::string>{"ERRROR WITH DORINFOx.DEF FILE door32.sys (" + detail + ")"});
    }
}

// DOOR.SYS (GAP's 52 lines, or the 31 of the first hosts) and WWIV's
// CHAIN.TXT, each a row of the drop-file table: the caller by his handle
// where the host writes one, else his name; the speed and framing; the node
// and the minutes left; local play.
std::string doorsys(const std::string& port, const std::string& speed, const std::string& bits, const std::string& node,
                    const std::string& name, const std::string& minutes, const std::string& alias,
                    std::size_t lines = 52) {
    std::vector<std::string> l(lines, "0");
    l[0] = port, l[1] = speed, l[2] = bits, l[3] = node, l[9] = name, l[13] = "PASSWORD", l[14] = "110";
    l[18] = minutes, l[19] = "GR";
    if (lines >= 36) l[35] = alias;
    std::string text;
    for (const auto& line : l) text += line + "\r\n";
    return text;
}

std::string chain(const std::string& handle, const std::string& real_name, const std::string& seconds,
                  const std::string& speed, const std::string& port, const std::string& framing = "8N1") {
    std::vector<std::string> l(31, "0");
    l[0] = "27", l[1] = handle, l[2] = real_name, l[8] = "80", l[9] = "25", l[10] = "255", l[13] = "1";
    // The time left is in seconds here, not in minutes as in the other files, and the framing is
    // on the very last line, so all 31 are needed.
    l[15] = seconds, l[20] = speed, l[21] = port, l[22] = "Test BBS", l[23] = "Ada Lovelace", l[30] = framing;
    std::string text;
    for (const auto& line : l) text += line + "\r\n";
    return text;
}

TEST(DropFiles, DoorSysAndChainTxtReadAsTheirHostsWriteThem) {
    // Seconds become minutes before the limit of 60 applies: 1500 give 25, while 7200 give 120 and
    // so 60. A handle in capitals is turned into "Jqp" or "Editor" with an empty last name, hence
    // the space at the end. Either 7 data bits in DOOR.SYS or 7E1 in CHAIN.TXT asks for
    // seven-even-one. The port COM0: in the one and 0 in the other mean local play.
    struct Case {
        const char* what;
        const char* file;
        std::string text;
        std::string caller, node_text;
        double limit;
        bool local;
        long speed;
        bool seven_even_one;
    } cases[] = {
        {"DOOR.SYS with an alias", "DOOR.SYS", doorsys("COM1:", "38400", "8", "3", "Jane Public", "25", "JQP"), "Jqp ",
         " 3", 25, false, 38400, false},
        {"DOOR.SYS without an alias", "door.sys", doorsys("COM1:", "2400", "7", "2", "Jane Public", "90", ""),
         "Jane Public", " 2", 60, false, 2400, true},
        {"DOOR.SYS of 31 lines", "DOOR.SYS", doorsys("COM2:", "9600", "8", "4", "Jane Public", "30", "", 31),
         "Jane Public", " 4", 30, false, 9600, false},
        {"DOOR.SYS of local play", "DOOR.SYS", doorsys("COM0:", "0", "8", "1", "Jane Public", "30", "JQP"), "Jqp ",
         " 1", 30, true, 0, false},
        {"CHAIN.TXT", "CHAIN.TXT", chain("EDITOR", "Bob Marx", "1500", "19200", "1"), "Editor ", " 1", 25, false, 19200,
         false},
        {"CHAIN.TXT without a handle", "chain.txt", chain("", "Bob Marx", "7200", "2400", "1", "7E1"), "Bob Marx", " 1",
         60, false, 2400, true},
        {"CHAIN.TXT of a local login", "CHAIN.TXT", chain("EDITOR", "Bob Marx", "86220", "KB", "0"), "Editor ", " 1",
         60, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.arguments = {std::string("/D=") + c.file};
        h.folder.write(c.file, c.text);
        ASSERT_FALSE(h.start());
        EXPECT_EQ(h.call->caller.caller_first_name + " " + h.call->caller.caller_last_name, c.caller);
        EXPECT_EQ(h.call->state.node_text, c.node_text);
        EXPECT_DOUBLE_EQ(
            door::effective_time_limit(h.call->config.time_limit_minutes, h.call->timing.host_minutes_left), c.limit);
        EXPECT_EQ(h.call->state.local_mode, c.local);
        // Local play opens no line, so there is no speed or framing to compare.
        if (!c.local) {
            EXPECT_EQ(h.devices.opened_speed, c.speed);
            EXPECT_EQ(h.devices.opened_seven_even_one, c.seven_even_one);
        }
    }
    // Too short, or no port where the port is: the drop-file failure.
    for (const auto& [file, text] : {std::pair<const char*, std::string>{"DOOR.SYS", "COM1:\r\n2400\r\n"},
                                     {"DOOR.SYS", doorsys("LPT1", "2400", "8", "1", "X", "5", "")},
                                     {"CHAIN.TXT", "27\r\nEDITOR\r\n"}}) {
        Harness h;
        h.arguments = {std::string("/D=") + file};
        h.folder.write(file, text);
        // The first file stops after 2 lines and the last one too; the middle one has its full
        // length but names a printer port. The start of the text tells the two DOOR.SYS cases
        // apart when one fails.
        EXPECT_EQ(h.start(), door::ExitStatus::startup_file_error) << file << " " << text.substr(0, 20);
    }
}

}  // namespace
}  // namespace orv::test
