#pragma once
// The call's one random generator, behind every roll of the game.

#include <cstdint>
#include <random>

namespace orv::player {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform in [0, 1), never 1.
    virtual float next_unit() = 0;
};

class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed) : generator_(seed) {}
    float next_unit() override;

private:
    std::mt19937 generator_;
};

// ORVDOOR_SEED when it holds a whole number, else the time of day given.
std::uint32_t call_seed(double seconds_of_day);

// The generator's next value, uniform in [0, 1).
inline float random_unit(RandomSource& dice) { return dice.next_unit(); }

// A whole number from lo to hi inclusive, each equally likely; lo when hi is
// below lo.
int roll(RandomSource& dice, int lo, int hi);

}  // namespace orv::player
