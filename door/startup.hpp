#pragma once
// Start-up: the command line, DOOR.DEF, the drop file, local or remote play,
// the line, the call clock and the status line.

#include <string>
#include <vector>

namespace orv::door {

struct Link;

// Runs start-up; returns when the call is ready for the game.
void start_door(Link& link);

// JOHN gives John, mc donald gives Mc Donald, o'neil gives O'Neil.
void capitalise_name(std::string& name);

// The node text, the speed override, the drop file, the character set and
// the plain mode from the command line.
void read_command_line(Link& link);

// What is wrong with the door's own options on a command line (a first
// argument that is no option of the door, a character set the door does not
// offer, an option without its value); empty when nothing is. The rest of
// the line is the BBS's, read as the door has always read it.
std::string door_option_problem(const std::vector<std::string>& arguments);

}  // namespace orv::door
