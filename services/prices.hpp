#pragma once
// What the services' prices and rates are worked from.

#include <algorithm>

namespace orv::services {

// The character's level, where a damaged record's level below 1 counts as 1.
inline int price_level(int level) { return std::max(level, 1); }

}  // namespace orv::services
