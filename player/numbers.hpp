#pragma once

#include <cstdint>

namespace orv::player {

// Stores a computed real into a 16-bit field: rounded to nearest with halves
// to even, then held within -32768..32767 (a field never wraps).
std::int16_t store16(double value);

}  // namespace orv::player
