#pragma once

namespace orv::world {

struct Call;

// The map files of the two levels, in the door folder.
inline constexpr const char* wilderness_file = "map.dat";
inline constexpr const char* dungeon_file = "dun1.dat";

// Loads the character's level; on the wilderness lays the other characters and
// the homesteads over it. Prints a progress dot for every ten rows.
void load_map(Call& call);

// The 11 by 7 map window with co-ordinates and turns left.
void show_map(Call& call);

}  // namespace orv::world
