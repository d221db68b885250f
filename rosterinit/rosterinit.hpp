#pragma once

#include <string>

namespace orv::rosterinit {

// Writes ten free records at the start of the player file (the file a link
// names), creating it when missing and keeping every byte after the tenth
// record. Raises DoorError: 70 when the file may not be written.
void initialise_roster(const std::string& path);

}  // namespace orv::rosterinit
