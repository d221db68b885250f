#pragma once
// The clock orvdata tells time by: the machine's, unless a test sets its own,
// so a league run, a status or a prune can be tried in-process at any time.

#include <string>

#include "platform/clock.hpp"

namespace orv::orvdata {

platform::Clock& tool_clock();
// `clock` from now on; none puts the machine's back.
void set_tool_clock(platform::Clock* clock);

// Today as the door keeps dates, "mm-dd-yyyy", in local time.
std::string local_date_text();

}  // namespace orv::orvdata
