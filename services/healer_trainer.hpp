#pragma once

namespace orv::world {
struct Call;
}

namespace orv::services {

// Hit points and life points for gold, priced by level; Leave shows the map.
void visit_healer_trainer(world::Call& call);

}  // namespace orv::services
