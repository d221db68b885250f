/*
 * Turns the link's clock into the texts shown to the caller and the call time that deadlines are
 * measured in, and sets the call's end from the shorter applicable limit.
 */
#include "door/call_time.hpp"

#include <cmath>
#include <cstdio>

#include "door/link.hpp"

namespace orv::door {

double seconds_now(Link& link) { return platform::seconds_of_day(link.clock.local_now()); }

double call_time(Link& link) { return link.base_seconds + std::floor(link.clock.steady_seconds() - link.base_steady); }

double seconds_until_past(Link& link, double deadline) {
    // Call time moves in whole seconds and must exceed the deadline, hence the added 1: with
    // base_seconds 1000, base_steady 50 and deadline 1060, the wait lasts until steady second 111,
    // when call time is 1061.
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

double effective_time_limit(double configured_minutes, double host_minutes_left) {
    return host_minutes_left > 0 && host_minutes_left < configured_minutes ? host_minutes_left : configured_minutes;
}

void start_call_clock(Link& link) {
    // Counted from this moment and not wrapped at midnight: 10 minutes from 86000 end at 86600.
    link.timing.call_end =
        call_time(link) + 60 * effective_time_limit(link.config.time_limit_minutes, link.timing.host_minutes_left);
    link.timing.clock_running = true;
}

}  // namespace orv::door
