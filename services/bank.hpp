#pragma once

namespace orv::world {
struct Call;
}

namespace orv::services {

// One deposit or withdrawal, then the map window.
void visit_bank(world::Call& call);

}  // namespace orv::services
