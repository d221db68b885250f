#include "player/numbers.hpp"

#include <cmath>

namespace orv::player {

std::int16_t store16(double value) {
    if (std::isnan(value)) return 0;
    double rounded = std::nearbyint(value);  // the default mode rounds halves to even
    if (rounded < -32768) return -32768;
    if (rounded > 32767) return 32767;
    return static_cast<std::int16_t>(rounded);
}

}  // namespace orv::player
