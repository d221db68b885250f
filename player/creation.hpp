#pragma once

namespace orv::player {

struct PlayerCall;

// Makes a new character in the caller's slot; returns when it is ready to
// enter the world.
void create_character(PlayerCall& call);

// The life-point screen over call.life_points and call.attribute_floor;
// returns when the caller chooses Quit.
void allocate_life_points(PlayerCall& call);

}  // namespace orv::player
