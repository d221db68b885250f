#include "door/start_decision.hpp"

#include <cmath>

#include "door/text.hpp"

namespace orv::door {
namespace {

// The line a drop file names: the port of DOOR.DEF, local play, a terminal
// or socket handed over, or standard input and output for a placeholder
// handle.
LineChoice line_named(const DropFile& drop, platform::HandleKind kind) {
    LineChoice choice;
    choice.seven_even_one = drop.seven_even_one;
    if (drop.line == DropFile::Line::port || drop.line == DropFile::Line::local) return choice;
    if (drop.line == DropFile::Line::handed_terminal && kind == platform::HandleKind::terminal) {
        choice.kind = LineChoice::Kind::handle;
    } else if (drop.line == DropFile::Line::handed_telnet) {
        choice.kind = kind == platform::HandleKind::socket ? LineChoice::Kind::handle : LineChoice::Kind::stdio;
        choice.speed_decides = false;
    }
    choice.fd = drop.handle;
    choice.handle = kind;
    return choice;
}

}  // namespace

// First name up to the first blank; last name from there to a double blank.
void split_caller_name(CallerInfo& caller, const std::string& first_field, const std::string& last_field) {
    std::string joined = first_field + " " + last_field;
    auto blank = joined.find(' ');
    caller.caller_first_name = joined.substr(0, blank);
    std::string rest = (joined + "  ").substr(blank + 1);
    caller.caller_last_name = rest.substr(0, rest.find("  "));
    caller.caller_name = caller.caller_first_name + " " + caller.caller_last_name;
}

bool is_sysop_call(const DropFile& drop) {
    CallerInfo caller;
    split_caller_name(caller, drop.first_field, drop.last_field);
    return caller.caller_first_name == "SYSOP";
}

StartDecision decide_start(const StartInputs& in) {
    const DropFile& drop = in.drop;
    StartDecision decision;
    auto& caller = decision.caller;
    split_caller_name(caller, drop.first_field, drop.last_field);
    caller.framing_text = drop.seven_even_one ? ",E,7,1,CS,DS,CD" : ",N,8,1,CS,DS,CD";
    caller.line_speed_text = number_text(drop.speed);
    if (in.speed_override != 0 && drop.speed != 0) caller.line_speed_text = number_text(in.speed_override);
    if (drop.line == DropFile::Line::local) caller.line_speed_text = number_text(0);
    decision.node_text = !in.node_given && drop.node >= 1 ? number_text(std::floor(drop.node)) : in.node_text;
    decision.host_minutes_left = drop.minutes_left;
    decision.line = line_named(drop, in.handle_kind);
    // The sysop's own call is local unless his line has carrier; it keeps
    // the name it was looked up by, and shows his names from DOOR.DEF.
    if (caller.caller_first_name == "SYSOP") {
        if (!in.carrier_at_probe) decision.local = true;
        caller.caller_first_name = in.config.sysop_first_name;
        caller.caller_last_name = in.config.sysop_last_name;
    }
    if (decision.line.speed_decides && numeric_value(caller.line_speed_text) < 1) decision.local = true;
    if (in.config.com_port == "COM0") decision.local = true;
    return decision;
}

}  // namespace orv::door
