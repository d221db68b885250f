#pragma once
// Start-up: the command line, DOOR.DEF, the drop file, local or remote play,
// the line, the call clock and the status line.

#include <string>

namespace orv::door {

struct Link;

// Runs start-up; returns when the call is ready for the game.
void start_door(Link& link);

// JOHN gives John, mc donald gives Mc Donald, o'neil gives O'Neil.
void capitalise_name(std::string& name);

// The node text and speed override from the command line.
void read_command_line(Link& link);

}  // namespace orv::door
