#pragma once
// The caller's time limit: the end of the call once its time is up, and the
// warnings in its last minutes. Both run after every output.

namespace orv::door {

struct Link;

// Ends the call once its time is up.
void check_time_limit(Link& link);
// The warning in the last minutes of the call.
void check_time_warning(Link& link, bool mid_line);
// Both, as every output is followed by them; `mid_line` after a prompt.
void after_output(Link& link, bool mid_line);

}  // namespace orv::door
