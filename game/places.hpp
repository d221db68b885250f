#pragma once

namespace orv::combat {
struct Call;
}

namespace orv::world {
struct Tile;
}

namespace orv::game {

// A place reached by a step: announced, then entered at the caller's word.
// Every way out of it ends with the map window, or ends the call.
void arrive_at_place(combat::Call& call, const world::Tile& place);

}  // namespace orv::game
