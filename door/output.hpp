#pragma once
// Everything the game shows the caller goes through these: to the line with
// ANSI colour when the caller chose it, and to the local screen while the
// sysop watches; the sysop's keys before it and the time checks after it.

#include <string>

#include "door/screen_and_line.hpp"

namespace orv::door {

struct Link;

void send_line(Link& link, const std::string& text);
void send_blank(Link& link);
void send_text(Link& link, const std::string& text);

// The common core of the three.
void write_output(Link& link, const std::string& text, bool line_end);

}  // namespace orv::door
