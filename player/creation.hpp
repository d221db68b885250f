#pragma once

namespace orv::player {

struct PlayerCall;
struct PlayerState;

// The lowest value the life-point screen may take each attribute down to.
struct AttributeFloors {
    int strength = 0, dexterity = 0, constitution = 0, intelligence = 0;
};

// Floors at the character's attributes as they are: a visit may add, never
// take away.
AttributeFloors current_attributes(const PlayerState& p);

// Makes a new character in the caller's slot; returns when it is ready to
// enter the world.
void create_character(PlayerCall& call);

// The life-point screen with `points` to spend; returns when the caller
// chooses Quit, with the points left unspent (which leaving has turned into
// experience).
double allocate_life_points(PlayerCall& call, double points, const AttributeFloors& floors);

}  // namespace orv::player
