#pragma once

namespace orv::combat {
struct Call;
}

namespace orv::game {

// A place reached by a step: announced, then entered at the caller's word.
// Every way out of it ends with the map window, or ends the call.
void arrive_at_place(combat::Call& call, char tile);

}  // namespace orv::game
