#pragma once
// Text to the local screen while the sysop watches and to the line, with the
// caller's colours, and the carrier watch: what every output is made of.

#include <string>
#include <string_view>

namespace orv::door {

struct Link;

// Bytes to the line as they are. However long the line takes them, the
// caller's time limit, the inactivity limit and a hang-up signal still hold.
void send_bytes(Link& link, std::string_view bytes);

// One text, with a line end or without, and no more: the keyboard and the
// time checks around it are output's (output.hpp).
void show(Link& link, const std::string& text, bool line_end);

void set_colours(Link& link);
// Returns while the caller is on the line; otherwise ends the call.
void check_carrier(Link& link);

// PC screen colour for an ANSI colour number.
int screen_colour(int colour);

}  // namespace orv::door
