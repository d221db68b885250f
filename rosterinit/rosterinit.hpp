#pragma once

#include <string>

namespace orv::rosterinit {

// Writes ten free records at the start of the player file, creating it when
// missing and keeping every byte after the tenth record. Raises DoorError.
void initialise_roster(const std::string& path);

}  // namespace orv::rosterinit
