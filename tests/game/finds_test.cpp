// Chests and potions: gold or traps, refreshment or weakness, the find gone
// whatever the answer, and death at a find.

#include "game/finds.hpp"
#include "tests/support/call_fixture.hpp"

namespace orv::test {
namespace {

// Scripted replies and fixed dice go through run into open_chest or drink_potion, and the tests
// compare the text the caller saw, the hero's numbers and the tile. The rolls are set before run
// because the find takes them while it runs. SetUp puts a 't' on the cell that the answer is
// expected to blank.
struct Finds : CallFixture {
    void SetUp() override {
        CallFixture::SetUp();
        call->grid.set_tile(50, 50, 't');
    }
};

// A chest opens only when the roll is below the dexterity: 20 against 21 pays 20 * 10 = 200 gold,
// while 1 against 1 is a trap. A trap takes a twentieth of the roll, rounded down, so 19 costs 0
// and 150 costs 7.
TEST_F(Finds, Chests) {
    struct Case {
        int dexterity, roll;
        const char* result;
        int gold_after, hit_points_after;
    } cases[] = {
        {1, 1, "It was trapped! You take  0 points of damage.", 10, 15},
        {10, 19, "It was trapped! You take  0 points of damage.", 10, 15},
        {10, 150, "It was trapped! You take  7 points of damage.", 10, 8},
        {201, 200, "It opens! You find  2000 gold pieces.", 2010, 15},
        {21, 20, "It opens! You find  200 gold pieces.", 210, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        hero().dexterity = static_cast<std::int16_t>(c.dexterity);
        hero().gold = 10;
        hero().hit_points = 15;
        call->grid.set_tile(50, 50, 't');
        h.dice.will_roll(1, 200, c.roll);
        EXPECT_EQ(run("y\r", game::open_chest),
                  "You have found a chest!\r\nDo you try to open it?y\r\n" + std::string(c.result) + "\r\n");
        EXPECT_EQ(hero().gold, c.gold_after);
        EXPECT_EQ(hero().hit_points, c.hit_points_after);
        EXPECT_EQ(call->grid.tile_at(50, 50), ' ');
    }
}

// Here "yes" and an empty line both count as a refusal, and no dice are set for either.
TEST_F(Finds, DecliningStillTakesTheFind) {
    EXPECT_EQ(run("yes\r", game::open_chest), "You have found a chest!\r\nDo you try to open it?yes\r\n");
    EXPECT_EQ(call->grid.tile_at(50, 50), ' ');
    call->grid.set_tile(50, 50, 'p');
    EXPECT_EQ(run("\r", game::drink_potion), "You have found a potion!\r\nDo you drink it?\r\n");
    EXPECT_EQ(call->grid.tile_at(50, 50), ' ');
    EXPECT_EQ(hero().hit_points, 15);
}

// A first roll of 50 refreshes and 51 weakens; the second roll is the amount. Healing stops at the
// constitution, so 10 + 20 ends at 15.
TEST_F(Finds, Potions) {
    struct Case {
        int kind, strength, hit_points, constitution;
        const char* result;
        int hit_points_after;
    } cases[] = {
        {50, 3, 10, 15, "You feel refreshed.", 13}, {1, 20, 10, 15, "You feel refreshed.", 15},
        {50, 1, 15, 15, "You feel refreshed.", 15}, {51, 5, 10, 15, "You feel weakened.", 5},
        {100, 9, 10, 15, "You feel weakened.", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        hero().hit_points = static_cast<std::int16_t>(c.hit_points);
        hero().constitution = static_cast<std::int16_t>(c.constitution);
        h.dice.will_roll(1, 100, c.kind);
        h.dice.will_roll(1, 20, c.strength);
        EXPECT_EQ(run("y\r", game::drink_potion),
                  "You have found a potion!\r\nDo you drink it?y\r\n" + std::string(c.result) + "\r\n");
        EXPECT_EQ(hero().hit_points, c.hit_points_after);
    }
}

TEST_F(Finds, DeathAtAFindIsSavedAndEndsTheCall) {
    hero().hit_points = 3;
    // The trap takes 199 / 20 = 9, and 3 - 9 = -6 is saved as it stands, not raised to 0.
    h.dice.will_roll(1, 200, 199);
    std::string got = run("y\r", game::open_chest);
    EXPECT_EQ(ended, door::ExitStatus::normal);
    EXPECT_TRUE(
        got.ends_with("It was trapped! You take  9 points of damage.\r\nAlas, you have been terminated.\r\n"
                      "Return again tomorrow and try again.\r\nReturning to Test BBS\r\n"));
    auto saved = h.read_roster()[1];
    EXPECT_EQ(saved.slain_by, 1);
    EXPECT_EQ(saved.calls_today, 2);
    EXPECT_EQ(saved.hit_points, -6);

    // The first death is already saved, so a living hero is written and loaded again.
    h.write_roster({{1, character("HERO", "JOHN SMITH", 50, 50)}});
    player::load_roster(*call);
    // 4 - 4 is exactly 0, which already kills, and the weakness line is then left out.
    hero().hit_points = 4;
    h.dice.will_roll(1, 100, 80);
    h.dice.will_roll(1, 20, 4);
    got = run("y\r", game::drink_potion);
    EXPECT_EQ(ended, door::ExitStatus::normal);
    EXPECT_EQ(got.find("You feel weakened."), std::string::npos);
    EXPECT_NE(got.find("Alas, you have been terminated."), std::string::npos);
    EXPECT_EQ(h.read_roster()[1].slain_by, 1);
}

}  // namespace
}  // namespace orv::test
