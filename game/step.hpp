#pragma once

namespace orv::combat {
struct Call;
}

namespace orv::game {

// One Move command and whatever the cell entered leads to: a place, a find,
// a monster or a noble. An encounter that leaves the caller without hit
// points saves the roster and ends the call.
void take_step(combat::Call& call, int keypad_code = 0);

}  // namespace orv::game
