#pragma once
// "orvdata remove", "prune" and "restore": freeing slots of the player file
// while nodes play, under the same save lock as the door, and never the slot
// of a character being played on a node.

#include <string>

namespace orv::orvdata {

// Frees the slot of the character named (as it shows, in any case) or of the
// slot number 1 to 10. Returns the exit status, having said why on failure.
int remove_character(const std::string& path, const std::string& who);

// Frees every character whose last entry is more than `days` days ago; with
// `dry_run` only lists them. Returns the exit status.
int prune_characters(const std::string& path, const std::string& days, bool dry_run);

// Puts a backup copy of the player file in its place, whole, under the save
// lock, keeping the file's owner and mode; refused while a character is
// played. Returns the exit status.
int restore_roster(const std::string& path, const std::string& backup);

}  // namespace orv::orvdata
