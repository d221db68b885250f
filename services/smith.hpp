#pragma once

namespace orv::world {
struct Call;
}

namespace orv::services {

// Armour by body location and the next weapon grade, at this visit's prices.
void visit_smith(world::Call& call);

}  // namespace orv::services
