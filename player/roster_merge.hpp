#pragma once
// Merging this call's roster into what another node may have saved meanwhile.

#include "player/roster.hpp"

namespace orv::player {

// A field this call did not change keeps the file's value; one only this call
// changed takes this call's; gold, bank gold and experience changed on both
// sides add both changes; any other field changed on both takes this call's.
PlayerState merge_player(const PlayerState& as_loaded, const PlayerState& mine, const PlayerState& in_file);

// The same character (name and owner), or both free.
bool same_occupant(const PlayerState& a, const PlayerState& b);

struct MergedRoster {
    Roster roster;
    // The caller's slot after the merge; 0 when his character has no place.
    int slot = 0;
    bool moved = false;
    // The caller's own character was cleared or replaced in the file.
    bool gone = false;
};

// A slot whose file record now holds another character, or a free one, keeps
// the file's record: this call's changes to it are dropped, and when it was
// the caller's own character he has none left to save. A free slot this call
// claimed that another node claimed meanwhile is not overwritten: the new
// character moves to another free slot, or is dropped.
MergedRoster merge_roster(const Roster& as_loaded, const Roster& mine, const Roster& in_file, int slot);

}  // namespace orv::player
