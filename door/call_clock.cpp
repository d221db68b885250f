#include "door/call_clock.hpp"

#include <cmath>

#include "door/call_time.hpp"
#include "door/ending.hpp"
#include "door/link.hpp"
#include "door/screen_and_line.hpp"
#include "door/text.hpp"

namespace orv::door {

void check_time_limit(Link& link) {
    if (call_time(link) <= link.timing.call_end) return;
    link.parting = "TIME LIMIT EXCEEDED!";
    show(link, link.parting, true);
    end_call(link, ExitStatus::time_limit);
}

void check_time_warning(Link& link, bool mid_line) {
    auto& state = link.state;
    double now = call_time(link);
    if (!link.timing.warning_armed || state.ending || now <= link.timing.call_end - 180) return;
    double minutes = std::floor((link.timing.call_end - now) / 60);
    if (minutes >= link.timing.warned_minutes) return;
    link.timing.warned_minutes = static_cast<int>(minutes);
    // After a prompt the warning takes a line of its own and the prompt comes
    // again; chat goes on re-sending what the game sent last, not the warning.
    std::string last = link.output.last_output_text;
    if (!state.local_mode) send_bytes(link, mid_line ? "\a\r\n" : "\a\r");
    if (mid_line && (state.local_mode || state.snoop_on)) link.console->new_line();
    show(link, "** YOU HAVE" + number_text(minutes) + " MINUTES REMAINING!! **", true);
    if (mid_line) show(link, last, false);
    link.output.last_output_text = last;
}

void after_output(Link& link, bool mid_line) {
    // The time messages are sent with show(), so they are followed by no
    // checks of their own.
    check_time_limit(link);
    check_time_warning(link, mid_line);
}

}  // namespace orv::door
