#pragma once
// The sysop's function keys and status line: F8 changes the caller's time,
// F9 switches the local mirror, F10 opens a chat with the caller.

namespace orv::door {

struct Link;

// Reads every waiting local key: hot keys run at once, other keys are kept
// for get_reply. Called between the steps of output and input.
void service_keyboard(Link& link);

void draw_status_line(Link& link);
void toggle_snoop(Link& link);
void change_time_limit(Link& link);
void chat(Link& link);

}  // namespace orv::door
