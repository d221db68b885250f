#pragma once
// The roster: eleven player slots, of which 1 to 10 are the records of
// Herodb. Saving is safe with several nodes on one file: under a lock the file
// is read again, this call's changes are merged into it field by field, and
// the result replaces the file whole.

#include <array>
#include <string>

#include "player/player_record.hpp"

namespace orv::player {

using Roster = std::array<PlayerState, roster_records + 1>;

inline const std::string roster_file_name = "Herodb";

// The file's ten records into slots 1 to 10 and the bytes after them.
struct RosterFile {
    Roster slots;
    std::string tail;
};

// Error 53 when the file is missing, 62 when it is shorter than ten records.
RosterFile read_roster_file(const std::string& path);
// Writes slots 1 to 10 and the tail in place of the file, crash-safe.
void write_roster_file(const std::string& path, const Roster& roster, const std::string& tail);
// The lock file beside the roster file.
std::string roster_lock_path(const std::string& path);

}  // namespace orv::player
