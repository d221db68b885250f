/*
 * Declares the two character screens, which take the call by reference.
 */
#pragma once

namespace orv::player {

struct PlayerCall;

void show_status(PlayerCall& call);
void show_armour(PlayerCall& call);

}  // namespace orv::player
