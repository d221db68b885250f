#pragma once

namespace orv::combat {
struct Call;
}

namespace orv::game {

// A chest on the caller's cell: gold or a trap. The chest leaves the grid
// whatever the answer.
void open_chest(combat::Call& call);

// A potion on the caller's cell: it refreshes or weakens. It leaves the grid
// whatever the answer.
void drink_potion(combat::Call& call);

}  // namespace orv::game
