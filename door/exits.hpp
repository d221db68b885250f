#pragma once
// Every way a call ends, and the one handler for failures.

#include "door/ending.hpp"
#include "door/link.hpp"
#include "platform/error.hpp"

namespace orv::door {

// The normal end: "Returning to" the BBS.
[[noreturn]] void return_to_bbs(Link& link);

// Handles a failure raised anywhere in the call with its error number and
// returns the exit status: the two start-up messages, or the log line shown
// to the caller and appended to ERRORS.DOR.
ExitStatus handle_error(Link& link, const platform::DoorError& failure);
inline ExitStatus handle_error(Link& link, int number) { return handle_error(link, platform::DoorError{number}); }

// The line written to ERRORS.DOR for a failure.
std::string error_log_line(Link& link, int number);

}  // namespace orv::door
