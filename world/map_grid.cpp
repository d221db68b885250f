#include "world/map_grid.hpp"

#include <algorithm>

namespace orv::world {

bool inside_map(int row, int column) { return row >= 1 && row <= map_size && column >= 1 && column <= map_size; }

void bring_onto_map(player::PlayerState& player) {
    player.map_y = std::clamp<std::int16_t>(player.map_y, 1, map_size);
    player.map_x = std::clamp<std::int16_t>(player.map_x, 1, map_size);
}

MapGrid::MapGrid() {
    for (auto& row : rows_) row.assign(map_size, missing_cell);
}

char MapGrid::tile_at(int row, int column) const {
    if (!inside_map(row, column)) return missing_cell;
    return rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

namespace {
std::size_t cell_index(int row, int column) { return static_cast<std::size_t>((row - 1) * map_size + (column - 1)); }
}  // namespace

void MapGrid::set_tile(int row, int column, char tile) {
    if (!inside_map(row, column)) return;
    rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = tile;
    laid_.reset(cell_index(row, column));
}

void MapGrid::lay_marker(int row, int column, char marker) {
    if (!inside_map(row, column)) return;
    set_tile(row, column, marker);
    laid_.set(cell_index(row, column));
}

bool MapGrid::laid_at_load(int row, int column) const {
    return inside_map(row, column) && laid_.test(cell_index(row, column));
}

void MapGrid::set_row(int row, const std::string& record) {
    if (row < 1 || row > map_size) return;
    std::string& cells = rows_[static_cast<std::size_t>(row - 1)];
    cells = record.substr(0, map_size);
    cells.resize(map_size, missing_cell);
    for (int column = 1; column <= map_size; ++column) laid_.reset(cell_index(row, column));
}

}  // namespace orv::world
