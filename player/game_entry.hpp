#pragma once

#include <string>

namespace orv::player {

struct PlayerCall;

// The colour question, the roster, the caller's slot with the daily rules and
// the slain message, and character creation when needed. Returns when the
// character is ready to enter the world; ends the call at the daily limit.
void game_entry(PlayerCall& call);

// The slot whose owner is the caller, by the whole name; 0 when none.
int find_caller_slot(const PlayerCall& call);
// The caller as the roster names an owner: his name cut to the field, no
// trailing blanks.
std::string caller_key(const PlayerCall& call);

}  // namespace orv::player
