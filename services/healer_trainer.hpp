#pragma once

namespace orv::world {
struct Call;
}

namespace orv::services {

// Hit points and life points for gold, priced by level; Leave shows the map.
void healer_trainer(world::Call& call);

// The level the prices and rates are worked from: a damaged record's level
// below 1 counts as 1.
int price_level(int level);

}  // namespace orv::services
