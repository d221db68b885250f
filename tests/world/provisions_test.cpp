/*
 * Walks a character east and checks when hunger and thirst take rations, hit points and finally
 * its life. step_east() lays the next tile, types the direction and runs the move through
 * run_step(), so a death comes back as an exit status. The clocks on the call add up from step to
 * step, so the number and order of steps in a test decide its results.
 */
#include <gtest/gtest.h>

#include "tests/support/harness.hpp"
#include "world/movement.hpp"

namespace orv::test {
namespace {

struct Provisions : ::testing::Test {
    Harness h;
    world::Call* call = nullptr;
    void SetUp() override {
        // The character starts at column 10, which leaves room for the ten steps of the longest
        // walk.
        h.write_roster({{2, character("ME", "JOHN SMITH", 50, 10)}});
        call = &h.ready_call();
        player::load_roster(*call);
        call->slot = 2;
        call->auto_map = 0;
        for (int r = 1; r <= 100; ++r) call->grid.set_row(r, std::string(100, ' '));
    }
    std::optional<door::ExitStatus> step_east(char onto = ' ') {
        auto& p = call->player();
        call->grid.set_tile(p.map_y, p.map_x + 1, onto);
        h.devices.line.received.clear();
        h.type("e\r");
        return h.run_step([&] { world::move_character(*call); });
    }
};

TEST_F(Provisions, HungerCostsAHitPointEveryThirdStep) {
    auto& p = call->player();
    p.food = 0;
    p.hit_points = 10;
    std::vector<int> hit_points;
    for (int n = 1; n <= 10; ++n) {
        step_east();
        hit_points.push_back(p.hit_points);
        bool weakened = h.received().find("\r\n\r\nYou feel weakened as you travel on.\r\n") != std::string::npos;
        // True for steps 4, 7 and 10, the steps on which the hit points fall to 9, 8 and 7.
        EXPECT_EQ(weakened, n >= 4 && (n - 4) % 3 == 0) << n;
    }
    EXPECT_EQ(hit_points, (std::vector<int>{10, 10, 10, 9, 9, 9, 8, 8, 8, 7}));
}

TEST_F(Provisions, TheLastRationIsEatenFirst) {
    auto& p = call->player();
    p.food = 1;
    step_east();
    EXPECT_EQ(p.food, 0);
    EXPECT_DOUBLE_EQ(call->food_clock, 1);
}

TEST_F(Provisions, StarvationEndsTheCall) {
    auto& p = call->player();
    p.food = 0;
    p.hit_points = 1;
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(step_east(), std::nullopt);
    // The first three steps are free and the fourth takes the last hit point. The saved slain_by
    // is then 2, the character's own slot.
    EXPECT_EQ(step_east(), door::ExitStatus::normal);
    EXPECT_TRUE(h.received().ends_with(
        "\r\nYou feel weakened as you travel on.\r\nYou have died of starvation.\r\nReturning to Test BBS\r\n"));
    auto saved = h.read_roster()[2];
    EXPECT_EQ(saved.slain_by, 2);
    EXPECT_EQ(saved.calls_today, 3);
    EXPECT_EQ(saved.hit_points, 0);
}

TEST_F(Provisions, ThirstDrinksOneRationForEveryFivePoints) {
    auto& p = call->player();
    for (int n = 1; n <= 3; ++n) {
        step_east('?');
        // Each ? adds 2 to the water clock: 2, 4, then 6. Passing 5 takes one ration and leaves 6
        // - 5 = 1.
        EXPECT_EQ(p.water, n < 3 ? 4 : 3) << n;
    }
    EXPECT_DOUBLE_EQ(call->water_clock, 1);
}

TEST_F(Provisions, DehydrationEndsTheCall) {
    auto& p = call->player();
    p.water = 0;
    p.hit_points = 1;
    step_east('?');
    step_east('?');
    // With no water, the third step, at 6 points, costs the only hit point instead of a ration.
    EXPECT_EQ(step_east('?'), door::ExitStatus::normal);
    EXPECT_TRUE(h.received().ends_with(
        "\r\nYou feel light headed as you travel on.\r\nYou have died of dehidration.\r\nReturning to Test BBS\r\n"));
    EXPECT_EQ(h.read_roster()[2].slain_by, 2);
}

}  // namespace
}  // namespace orv::test
