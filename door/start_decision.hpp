#pragma once
// What start-up decides from what it has read: local or remote play, which
// line, who the caller is, the node and the host's minutes. One pure
// function of the command line, DOOR.DEF and the drop file; start-up only
// gathers its inputs and carries the decision out.

#include <string>

#include "door/drop_file.hpp"
#include "door/link.hpp"
#include "platform/devices.hpp"

namespace orv::door {

// The line to open, when the call is not local.
struct LineChoice {
    enum class Kind { port, handle, stdio } kind = Kind::port;
    int fd = -1;
    platform::HandleKind handle = platform::HandleKind::other;
    bool seven_even_one = false;
    bool speed_decides = true;  // a speed below 1 means local play
};

struct StartInputs {
    DoorConfig config;
    DropFile drop;
    // From the command line.
    bool node_given = false;
    std::string node_text = " 1";
    double speed_override = 0;
    // What the drop file's handed descriptor is (other when it names none).
    platform::HandleKind handle_kind = platform::HandleKind::other;
    // Whether the port has carrier; asked only for the sysop's own call.
    bool carrier_at_probe = true;
};

struct StartDecision {
    bool local = false;
    LineChoice line;
    CallerInfo caller;
    std::string node_text;
    double host_minutes_left = 0;
};

// The caller's first and last names as a drop file's two fields give them.
void split_caller_name(CallerInfo& caller, const std::string& first_field, const std::string& last_field);

// A call by the sysop himself (first name SYSOP): his carrier is probed.
bool is_sysop_call(const DropFile& drop);

StartDecision decide_start(const StartInputs& in);

}  // namespace orv::door
