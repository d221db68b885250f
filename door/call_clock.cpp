#include "door/call_clock.hpp"

#include <cmath>
#include <cstdio>

#include "door/exits.hpp"
#include "door/link.hpp"
#include "door/output.hpp"
#include "door/text.hpp"

namespace orv::door {

double seconds_now(Link& link) { return platform::seconds_of_day(link.clock.local_now()); }

double call_time(Link& link) {
    return link.base_seconds + std::floor(link.clock.steady_seconds() - link.base_steady);
}

double seconds_until_past(Link& link, double deadline) {
    double wake = link.base_steady + std::floor(deadline - link.base_seconds) + 1;
    return std::max(0.0, wake - link.clock.steady_seconds());
}

std::string time_of_day_text(Link& link) {
    auto now = link.clock.local_now();
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", now.hour % 100, now.minute % 100, now.second % 100);
    return buffer;
}

std::string date_text(Link& link) {
    auto now = link.clock.local_now();
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", now.month % 100, now.day % 100, now.year % 10000);
    return buffer;
}

void start_call_clock(Link& link) {
    link.state.call_start = call_time(link);
    link.state.call_end = link.state.call_start + 60 * link.config.time_limit_minutes;
    link.state.clock_running = true;
}

void check_time_limit(Link& link) {
    if (call_time(link) <= link.state.call_end) return;
    link.parting = "TIME LIMIT EXCEEDED!";
    write_output(link, link.parting, true, false);
    end_call(link, ExitStatus::time_limit);
}

void check_time_warning(Link& link, bool mid_line) {
    auto& state = link.state;
    double now = call_time(link);
    if (!state.warning_armed || state.ending || now <= state.call_end - 180) return;
    double minutes = std::floor((state.call_end - now) / 60);
    if (minutes >= state.warned_minutes) return;
    state.warned_minutes = static_cast<int>(minutes);
    // After a prompt the warning takes a line of its own and the prompt comes
    // again; chat goes on re-sending what the game sent last, not the warning.
    std::string last = state.last_output_text;
    if (!state.local_mode) send_bytes(link, mid_line ? "\a\r\n" : "\a\r");
    if (mid_line && (state.local_mode || state.snoop_on)) link.console->new_line();
    write_output(link, "** YOU HAVE" + number_text(minutes) + " MINUTES REMAINING!! **", true, false);
    if (mid_line) write_output(link, last, false, false);
    state.last_output_text = last;
}

}  // namespace orv::door
