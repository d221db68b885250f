#include "door/output.hpp"

#include "door/call_clock.hpp"
#include "door/exits.hpp"
#include "door/link.hpp"
#include "door/sysop_keys.hpp"
#include "door/text.hpp"

namespace orv::door {
namespace {
constexpr int colour_map[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
const std::string reset_sequence = "\x1b[0m";

char first_digit(int n) { return std::to_string(n)[0]; }
}  // namespace

int screen_colour(int colour) { return colour_map[colour & 15]; }

void send_bytes(Link& link, std::string_view bytes) {
    const auto& state = link.state;
    // A line that takes nothing for as long as the caller may sit idle has
    // dropped him, as surely as a lost carrier.
    double stall = 60 * numeric_value(link.config.idle_minutes_text);
    double deadline = state.clock_running ? seconds_until_past(link, state.call_end) : -1;
    link.line->set_write_limits(deadline, stall > 0 ? stall : -1);
    link.line->write(bytes);
}

void set_colours(Link& link) {
    auto& state = link.state;
    if (state.text_colour == state.back_colour) {
        state.back_colour = 0;
        if (state.text_colour == 0) state.text_colour = 7;
    }
    link.console->set_colours(screen_colour(state.text_colour), screen_colour(state.back_colour));
    if (!state.local_mode) {
        std::string sequence = "\x1b[3";
        sequence += first_digit(state.text_colour);
        sequence += ";4";
        sequence += first_digit(state.back_colour);
        sequence += 'm';
        send_bytes(link, sequence);
    }
}

void check_carrier(Link& link) {
    bool signalled = link.devices.hangup_requested();
    if (!signalled && (link.state.local_mode || link.line->carrier())) return;
    if (link.state.snoop_on || link.state.local_mode) {
        link.parting = "(**CARRIER DROPPED**)";
        link.console->write(link.parting);
        link.console->new_line();
    }
    end_call(link, ExitStatus::carrier_lost);
}

void write_output(Link& link, const std::string& text, bool line_end, bool checks) {
    auto& state = link.state;
    service_keyboard(link);
    state.last_output_text = text;
    if (state.colour_on) set_colours(link);
    if (state.local_mode || state.snoop_on) {
        link.console->write(text);
        if (line_end) link.console->new_line();
    }
    if (!state.local_mode) {
        std::string bytes = text;
        if (line_end) bytes += '\r';
        if (state.colour_on) bytes += reset_sequence;
        if (line_end) bytes += '\n';
        send_bytes(link, bytes);
        check_carrier(link);
    }
    if (checks && !state.in_after_output) {
        state.in_after_output = true;
        check_time_limit(link);
        check_time_warning(link, !line_end);
        state.in_after_output = false;
    }
    state.no_line_end = false;
}

void send_line(Link& link, const std::string& text) { write_output(link, text, true); }
void send_blank(Link& link) { write_output(link, "", true); }
void send_text(Link& link, const std::string& text) { write_output(link, text, false); }

}  // namespace orv::door
