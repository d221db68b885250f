#include "player/dice.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

namespace orv::player {

float SeededRandom::next_unit() {
    // 24 random bits fill a float's mantissa exactly, so 1 is never reached.
    return static_cast<float>(generator_() >> 8) * (1.0f / 16777216.0f);
}

std::uint32_t call_seed(double seconds_of_day) {
    if (const char* text = std::getenv("ORVDOOR_SEED")) {
        char* end = nullptr;
        unsigned long long value = std::strtoull(text, &end, 10);
        if (end != text && *end == '\0') return static_cast<std::uint32_t>(value);
    }
    return static_cast<std::uint32_t>(seconds_of_day);
}

int roll(RandomSource& dice, int lo, int hi) {
    // An empty range has no value to draw; waiting for one would hang the node.
    if (hi < lo) return lo;
    for (;;) {
        float u = random_unit(dice);
        float r = std::floor(static_cast<float>(hi - lo + 1) * u + static_cast<float>(lo));
        if (r >= static_cast<float>(lo) && r <= static_cast<float>(hi)) return static_cast<int>(r);
    }
}

}  // namespace orv::player
