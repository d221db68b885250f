#pragma once
// The other characters as the file holds them now: read when the caller meets
// one, held while the meeting lasts, and written with the caller the moment
// it ends, so no call changes another character from a copy older than the
// meeting and no hang-up afterwards loses either side.

#include <memory>

#include "platform/file_lock.hpp"
#include "platform/files.hpp"
#include "player/player_call.hpp"

namespace orv::player {

// Every slot but the caller's own as the file holds it now.
void read_other_characters(PlayerCall& call);

// The slot's character held against his own entry and other meetings; none
// while he is played, met or made on another node.
std::unique_ptr<platform::FileLock> hold_character(PlayerCall& call, int slot);

// A meeting that moved gold, experience or life, saved whole in one save:
// the held character's change against `as_read` and the caller's own record
// as it stands, so the file never holds one side without the other. A slot
// that holds someone else by now keeps the file's record.
void save_meeting(PlayerCall& call, int slot, const PlayerState& as_read);

}  // namespace orv::player
