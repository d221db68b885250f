#pragma once
// The records of mon.dat, as the game reads them and orvdata writes them:
// 20-byte names padded with blanks, ten a level for levels 1 to 10.

#include <cstddef>

namespace orv::combat {

inline constexpr const char* monster_file = "mon.dat";
inline constexpr std::size_t monster_name_width = 20;
inline constexpr int monsters_a_level = 10, monster_levels = 10;
inline constexpr std::size_t monster_count = monsters_a_level * monster_levels;

}  // namespace orv::combat
