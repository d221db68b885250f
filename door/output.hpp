#pragma once
// Everything the caller sees goes through these: to the line with ANSI colour
// when the caller chose it, and to the local screen while the sysop watches.

#include <string>
#include <string_view>

namespace orv::door {

struct Link;

void send_line(Link& link, const std::string& text);
void send_blank(Link& link);
void send_text(Link& link, const std::string& text);

// The common core. `checks` runs the time checks after the output; the time
// messages themselves go out without them.
void write_output(Link& link, const std::string& text, bool line_end, bool checks = true);

// Bytes to the line as they are. However long the line takes them, the
// caller's time limit, the inactivity limit and a hang-up signal still hold.
void send_bytes(Link& link, std::string_view bytes);

void set_colours(Link& link);
// Returns while the caller is on the line; otherwise ends the call.
void check_carrier(Link& link);

// PC screen colour for an ANSI colour number.
int screen_colour(int colour);

}  // namespace orv::door
