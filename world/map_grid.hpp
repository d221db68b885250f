#pragma once
// One level of the world in memory: 100 rows of 100 tile codes, addressed
// from 1, as read from its map file and changed during the call.

#include <array>
#include <bitset>
#include <string>

#include "player/player_record.hpp"

namespace orv::world {

inline constexpr int map_size = 100;
// Stands in for cells a short map file does not hold; impassable.
inline constexpr char missing_cell = '^';

class MapGrid {
public:
    MapGrid();
    // The tile of a cell; a cell outside the map reads as impassable.
    char tile_at(int row, int column) const;
    void set_tile(int row, int column, char tile);
    // A character's marker laid over the map at load, as opposed to one the
    // map file itself holds: only a laid one may go when its character has.
    void lay_marker(int row, int column, char marker);
    bool laid_at_load(int row, int column) const;
    // Row `row` (1 to 100) from a map file's record; short records are padded.
    void set_row(int row, const std::string& record);

private:
    std::array<std::string, map_size> rows_;
    std::bitset<map_size * map_size> laid_;
};

bool inside_map(int row, int column);

// A saved position off the map (a damaged record) is moved to its nearest cell.
void bring_onto_map(player::PlayerState& player);

}  // namespace orv::world
