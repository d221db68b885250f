#pragma once
// The world's part of a call: the loaded level and the call's counters.

#include <vector>

#include "league/champions.hpp"
#include "player/player_call.hpp"
#include "world/map_grid.hpp"

namespace orv::world {

struct Call : player::PlayerCall {
    using player::PlayerCall::PlayerCall;

    MapGrid grid;
    // Hunger and thirst counters of this call; never saved.
    double food_clock = 0, water_clock = 0;
    // The step under way.
    int move_dy = 0, move_dx = 0;
    // Champions of other realms on the wilderness; none outside a league.
    std::vector<league::Champion> champions;
};

}  // namespace orv::world
