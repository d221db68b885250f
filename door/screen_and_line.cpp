#include "door/screen_and_line.hpp"

#include "door/call_time.hpp"
#include "door/ending.hpp"
#include "door/link.hpp"
#include "door/text.hpp"

namespace orv::door {
namespace {
constexpr int colour_map[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
const std::string reset_sequence = "\x1b[0m";

char first_digit(int n) { return std::to_string(n)[0]; }
}  // namespace

int screen_colour(int colour) { return colour_map[colour & 15]; }

void send_bytes(Link& link, std::string_view bytes) {
    // A line that takes nothing for as long as the caller may sit idle has
    // dropped him, as surely as a lost carrier.
    double stall = 60 * numeric_value(link.config.idle_minutes_text);
    double deadline = link.timing.clock_running ? seconds_until_past(link, link.timing.call_end) : -1;
    link.line->set_write_limits(deadline, stall > 0 ? stall : -1);
    if (link.state.charset == Charset::cp437) link.line->write(bytes);
    else link.line->write(to_terminal(link.state.charset, bytes));
}

void set_colours(Link& link) {
    const auto& state = link.state;
    if (link.output.text_colour == link.output.back_colour) {
        link.output.back_colour = 0;
        if (link.output.text_colour == 0) link.output.text_colour = 7;
    }
    link.console->set_colours(screen_colour(link.output.text_colour), screen_colour(link.output.back_colour));
    if (!state.local_mode) {
        std::string sequence = "\x1b[3";
        sequence += first_digit(link.output.text_colour);
        sequence += ";4";
        sequence += first_digit(link.output.back_colour);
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

void show(Link& link, const std::string& text, bool line_end) {
    const auto& state = link.state;
    link.output.last_output_text = text;
    if (link.output.colour_on) set_colours(link);
    if (state.local_mode || state.snoop_on) {
        link.console->write(text);
        if (line_end) link.console->new_line();
    }
    if (!state.local_mode) {
        std::string bytes = text;
        if (line_end) bytes += '\r';
        if (link.output.colour_on) bytes += reset_sequence;
        if (line_end) bytes += '\n';
        send_bytes(link, bytes);
        check_carrier(link);
    }
    link.output.no_line_end = false;
}

}  // namespace orv::door
