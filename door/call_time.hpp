#pragma once
// The call's time. What is shown uses the time of day; every deadline (the
// end of the call, a reply's inactivity limit, chat credit) is kept on call
// time: the time of day at start plus whole seconds since, counting on past
// midnight, so a call that runs over midnight still ends.

#include <string>

namespace orv::door {

struct Link;

// Time of day in whole seconds, 0 to 86399.
double seconds_now(Link& link);
// Call time in whole seconds (equals seconds_now until midnight passes).
double call_time(Link& link);
// Seconds of waiting until call time passes `deadline`.
double seconds_until_past(Link& link, double deadline);

std::string time_of_day_text(Link& link);  // hh:mm:ss
std::string date_text(Link& link);         // mm-dd-yyyy

// The end of the call, from the time limit.
void start_call_clock(Link& link);

// The call's limit in minutes: DOOR.DEF's, or the minutes the host says are
// left when those are fewer; none left (0 or less) sets no limit of its own.
double effective_time_limit(double configured_minutes, double host_minutes_left);

}  // namespace orv::door
