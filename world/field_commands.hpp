#pragma once

namespace orv::world {

struct Call;

enum class Departure { camp, hide };

// Founds the character's homestead on open ground for 350 gold.
void establish(Call& call);

// Leaves the world with a rest (none in the dungeon), saving the roster.
void camp_or_hide(Call& call, Departure how);

}  // namespace orv::world
