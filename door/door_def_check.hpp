#pragma once
// What a sysop's hand may have got wrong in DOOR.DEF. The door still reads
// every field as it always has; a field that is not what it should be gets
// one line for the sysop, naming the line and what it holds, so that a time
// limit of "sixty" (which reads as 0 and ends every call at once) is not a
// silent failure.

#include <string>
#include <vector>

namespace orv::door {

// One line for each field of the eight that is not what it should be.
std::vector<std::string> door_def_warnings(const std::vector<std::string>& fields);

}  // namespace orv::door
