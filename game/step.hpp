#pragma once

namespace orv::combat {
struct Call;
}

namespace orv::world {
struct Direction;
}

namespace orv::game {

// One Move command and whatever the cell entered leads to: a place, a find,
// a monster or a noble. An encounter that leaves the caller without hit
// points saves the roster and ends the call.
void take_step(combat::Call& call, const world::Direction* keypad = nullptr);

}  // namespace orv::game
