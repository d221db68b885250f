#pragma once
// "While thou wert away": at entry, what others did to the caller's
// character since he was last told, from the realm's chronicle.

#include "player/player_call.hpp"

namespace orv::player {

// At most this many events are told, the newest; a line says how many more.
constexpr std::size_t while_away_lines = 18;

// Nothing at all when the folder keeps no chronicle or nothing happened to
// him; otherwise the lines, a blank line, and the chronicle marks him told.
void tell_while_away(PlayerCall& call);

}  // namespace orv::player
