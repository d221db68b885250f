/*
 * Checks that rolls cover their whole range and nothing outside it, and that the seed comes from
 * the environment when it holds a number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "player/dice.hpp"
#include "tests/support/harness.hpp"

namespace orv::player {
namespace {

TEST(Dice, RollStaysInsideItsRange) {
    SeededRandom dice(1);
    std::set<int> seen;
    for (int n = 0; n < 5000; ++n) {
        int r = roll(dice, 10, 20);
        ASSERT_GE(r, 10);
        ASSERT_LE(r, 20);
        seen.insert(r);
    }
    // Both ends count, so 10 to 20 has eleven values.
    EXPECT_EQ(seen.size(), 11u);
    EXPECT_EQ(roll(dice, 5, 5), 5);
}

TEST(Dice, EndsOfTheUnitInterval) {
    test::ReplayDice dice;
    // The second value is the largest float below 1, where a rounding slip would give 101.
    dice.values = {0.0f, std::nextafter(1.0f, 0.0f)};
    EXPECT_EQ(roll(dice, 1, 100), 1);
    EXPECT_EQ(roll(dice, 1, 100), 100);
}

TEST(Dice, UnitValuesAreBelowOne) {
    SeededRandom dice(99);
    float highest = 0;
    for (int n = 0; n < 200000; ++n) highest = std::max(highest, dice.next_unit());
    EXPECT_LT(highest, 1.0f);
    EXPECT_GT(highest, 0.999f);
}

TEST(Dice, SeedFromTheEnvironment) {
    ::setenv("ORVDOOR_SEED", "4711", 1);
    EXPECT_EQ(call_seed(100), 4711u);
    ::setenv("ORVDOOR_SEED", "not a number", 1);
    // Text that is no number falls back to the argument, as an unset variable does below.
    EXPECT_EQ(call_seed(100), 100u);
    ::unsetenv("ORVDOOR_SEED");
    EXPECT_EQ(call_seed(51000), 51000u);
    SeededRandom a(4711), b(4711);
    for (int n = 0; n < 10; ++n) EXPECT_EQ(a.next_unit(), b.next_unit());
}

}  // namespace
}  // namespace orv::player
