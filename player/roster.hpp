#pragma once
// The roster: eleven player slots, of which 1 to 10 are the records of
// Herodb. Saving is safe with several nodes on one file: under a lock the file
// is read again, this call's changes are merged into it field by field, and
// the result replaces the file whole.

#include <array>
#include <string>
#include <string_view>

#include "player/player_record.hpp"

namespace orv::player {

using Roster = std::array<PlayerState, roster_records + 1>;

inline const std::string roster_file_name = "Herodb";

// The file's ten records in slots 1 to 10. Bytes after them stay in the file.
struct RosterFile {
    Roster slots;
};

// Error 53 when the file is missing, 62 when it is shorter than ten records.
RosterFile read_roster_file(const std::string& path);
// The ten records at the start of `bytes`, which hold at least that many.
RosterFile decode_roster(std::string_view bytes);
// Writes slots 1 to 10 in place of the file's first ten records, crash-safe,
// keeping whatever follows them; creates the file when it is missing.
void write_roster_file(const std::string& path, const Roster& roster);
// The lock file of saves, beside the roster file.
std::string roster_lock_path(const std::string& path);
// The lock file of one slot, held by the call that plays its character and
// by a call that meets him as a noble.
std::string slot_lock_path(const std::string& path, int slot);
// The lock file of one caller's name (as entry compares it), held for his
// whole call; named by a hash, since a name may hold any bytes.
std::string caller_lock_path(const std::string& path, const std::string& caller_key);

}  // namespace orv::player
