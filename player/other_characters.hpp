#pragma once
// The other characters as the file holds them now: read when the caller meets
// one, held while the meeting lasts, and written at once when it ends, so no
// call changes another character from a copy older than the meeting.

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

// What a meeting changed, written at once under the save lock: the held
// character's record against `as_read`, and with `payer_before` what the
// caller paid out of his gold, bank gold and experience (his gains wait for
// his own save). A slot that holds someone else by now keeps the file's record.
void save_meeting(PlayerCall& call, int slot, const PlayerState& as_read, const PlayerState* payer_before = nullptr);

}  // namespace orv::player
