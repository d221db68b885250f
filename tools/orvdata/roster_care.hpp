#pragma once
// "orvdata remove" and "orvdata prune": freeing slots of the player file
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

}  // namespace orv::orvdata
