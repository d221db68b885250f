// What start-up decides, as a table of what it read: no files, no devices.

#include "door/start_decision.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orv::door {
namespace {

using platform::HandleKind;
using Line = DropFile::Line;
using Kind = LineChoice::Kind;

// Builds a drop file with only the fields these tests vary. The handle is a fixed number that
// nothing opens, because what sort of handle it is reaches decide_start separately, as a
// HandleKind.
DropFile drop(Line line, double speed, const std::string& first = "JOHN", const std::string& last = "SMITH") {
    DropFile file;
    file.line = line;
    file.speed = speed;
    file.first_field = first;
    file.last_field = last;
    file.handle = 5;
    return file;
}

TEST(StartDecision, LocalOrRemoteTheLineTheCallerTheNodeAndTheMinutes) {
    // StartInputs is filled by position: configuration, drop file, whether a node was given, node
    // text, speed override, handle kind, and carrier. Members left off the end keep their
    // defaults, so a new member in the middle would shift these rows. Expected numbers are text
    // with a leading blank.
    struct Case {
        const char* what;
        StartInputs in;
        bool local;
        Kind kind;
        std::string first, last, speed, node;
    } cases[] = {
        {"a caller on the port", {{}, drop(Line::port, 2400)}, false, Kind::port, "JOHN", "SMITH", " 2400", " 1"},
        {"speed 0 is local play", {{}, drop(Line::port, 0)}, true, Kind::port, "JOHN", "SMITH", " 0", " 1"},
        {"/C raises the speed",
         {{}, drop(Line::port, 2400), false, " 1", 19200},
         false,
         Kind::port,
         "JOHN",
         "SMITH",
         " 19200",
         " 1"},
        {"/C leaves speed 0 local",
         {{}, drop(Line::port, 0), false, " 1", 19200},
         true,
         Kind::port,
         "JOHN",
         "SMITH",
         " 0",
         " 1"},
        {"DOOR32 comm type 0", {{}, drop(Line::local, 38400)}, true, Kind::port, "JOHN", "SMITH", " 0", " 1"},
        {"a socket handed over",
         {{}, drop(Line::handed_telnet, 0), false, " 1", 0, HandleKind::socket},
         false,
         Kind::handle,
         "JOHN",
         "SMITH",
         " 0",
         " 1"},
        {"a placeholder handle",
         {{}, drop(Line::handed_telnet, 0), false, " 1", 0, HandleKind::other},
         false,
         Kind::stdio,
         "JOHN",
         "SMITH",
         " 0",
         " 1"},
        {"a terminal handed over",
         {{}, drop(Line::handed_terminal, 9600), false, " 1", 0, HandleKind::terminal},
         false,
         Kind::handle,
         "JOHN",
         "SMITH",
         " 9600",
         " 1"},
        {"comm type 1 without a terminal",
         {{}, drop(Line::handed_terminal, 9600), false, " 1", 0, HandleKind::other},
         false,
         Kind::port,
         "JOHN",
         "SMITH",
         " 9600",
         " 1"},
        {"the sysop with carrier",
         {{}, drop(Line::port, 2400, "SYSOP", "")},
         false,
         Kind::port,
         "Ada",
         "Lovelace",
         " 2400",
         " 1"},
        {"the sysop without carrier",
         {{}, drop(Line::port, 2400, "SYSOP", ""), false, " 1", 0, HandleKind::other, false},
         true,
         Kind::port,
         "Ada",
         "Lovelace",
         " 2400",
         " 1"},
    };
    // Not const, because the configuration shared by all cases is filled in here rather than
    // repeated in each row.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // These names differ from JOHN SMITH so that a row shows whether the caller's or the
        // sysop's names were chosen.
        c.in.config.sysop_first_name = "Ada";
        c.in.config.sysop_last_name = "Lovelace";
        // The port has to be something other than COM0, which would make every case local and hide
        // the other rules.
        c.in.config.com_port = "COM1";
        auto decision = decide_start(c.in);
        // Speed 0 means local play only for a port. A handed-over socket with speed 0 is still
        // remote, and an override of 19200 replaces 2400 but leaves a speed of 0 as it is.
        EXPECT_EQ(decision.local, c.local);
        // The fallback depends on how the line was handed over: a telnet line without a usable
        // socket goes to stdio, a terminal line without a terminal goes to the port.
        EXPECT_EQ(decision.line.kind, c.kind);
        EXPECT_EQ(decision.caller.caller_first_name, c.first);
        EXPECT_EQ(decision.caller.caller_last_name, c.last);
        EXPECT_EQ(decision.caller.line_speed_text, c.speed);
        EXPECT_EQ(decision.node_text, c.node);
    }
}

TEST(StartDecision, DoorDefsPortTheNodeAndTheHostsMinutes) {
    // With a socket handed over this would be a remote call, so only the COM0 below can make it
    // local.
    StartInputs in{{}, drop(Line::handed_telnet, 0), false, " 1", 0, HandleKind::socket};
    in.config.com_port = "COM0";
    EXPECT_TRUE(decide_start(in).local);  // COM0 is local play, whatever the drop file says

    in.config.com_port = "COM1";
    // The fraction is cut off, not rounded: 7.6 becomes node 7. It also replaces the " 1" in
    // node_text, because node_given is still false.
    in.drop.node = 7.6;
    in.drop.minutes_left = 25;
    auto decision = decide_start(in);
    EXPECT_EQ(decision.node_text, " 7");
    EXPECT_DOUBLE_EQ(decision.host_minutes_left, 25);
    // node_given is what makes node_text count; the drop file still says 7.6 at this point.
    in.node_given = true;
    in.node_text = " 4";
    EXPECT_EQ(decide_start(in).node_text, " 4");  // the command line's node wins
}

}  // namespace
}  // namespace orv::door
