// The homestead: Meditate by level, Camp with its fixed provisions and the
// save, Leave.

#include "services/homestead.hpp"
#include "tests/support/call_fixture.hpp"

namespace orv::test {
namespace {

struct Home : CallFixture {
    // Nothing is appended to the replies, so each test must itself script the way out, by Leave or
    // by a confirmed Camp.
    std::string visit(const std::string& replies) { return run(replies, services::visit_homestead); }
};

const std::string menu = "You are welcomed by your obedient staff.\r\nDo you wish to <M>editate, <C>amp, or <L>eave ?";

// The cases fix the price of a meditation: 200 at level 1 (250 to 50), 400 at level 2 (450 to 50)
// and 100 at level 0 (150 to 50). With too little experience the screen stays shut and nothing is
// taken. An unknown reply such as "x" at the level prompt opens it just as "m" does.
TEST_F(Home, Meditate) {
    struct Case {
        int level, experience;
        std::string reply;
        bool screen;
        int experience_after;
    } cases[] = {{1, 250, "m", true, 50}, {2, 450, "m", true, 50}, {2, 150, "m", false, 150},
                 {1, 250, "x", true, 50}, {0, 150, "m", true, 50}, {1, -300, "m", false, -300}};
    for (const auto& c : cases) {
        // The index comes from the address of c, so the loop has to bind by reference; a copy
        // would not lie inside the array.
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        hero() = character("HERO", "JOHN SMITH", 50, 50);
        hero().level = static_cast<std::int16_t>(c.level);
        hero().experience = static_cast<std::int16_t>(c.experience);
        // Spend every point on dexterity, then leave the screen and the homestead.
        std::string got = visit(c.reply + "\r" + (c.screen ? "a\rd\ra\rd\rq\r" : "") + "l\r");
        EXPECT_EQ(got.find("<A>dd, <S>ubtract, or <Q>uit ? ") != std::string::npos, c.screen) << c.experience;
        EXPECT_EQ(hero().experience, c.experience_after) << c.experience;
    }
}

TEST_F(Home, MeditateAndQuitAtOnceGivesTheExperienceBack) {
    // Enough for the level 1 price of 200, so the screen opens, and quitting with the points
    // unspent must leave the full 250.
    hero().experience = 250;
    std::string got = visit("m\rs\rd\rq\rl\r");
    EXPECT_NE(got.find("Your request is not possible."), std::string::npos);  // no lowering below the floor
    EXPECT_EQ(hero().experience, 250);
    EXPECT_EQ(hero().hit_points, hero().constitution);
}

TEST_F(Home, CampRestoresSavesAndEnds) {
    hero().hit_points = 3;
    hero().spell_points = 1;
    // More food than Camp provides: the 20 expected below shows that the stock is set to a fixed
    // amount, not topped up.
    hero().food = 35;
    hero().water = 0;
    hero().hidden = 1;
    EXPECT_TRUE(visit("?\rc\rn\rc\ry\r")
                    .starts_with(menu + "?\r\n" + menu + "c\r\nConfirm. <Y/N>n\r\n" + menu +
                                 "c\r\nConfirm. <Y/N>y\r\n"
                                 "Returning to Test BBS\r\n"));
    EXPECT_EQ(ended, door::ExitStatus::normal);
    // Slot 1 is read back from the file, not from the Call in memory, so these checks cover the
    // save as well.
    auto saved = h.read_roster()[1];
    EXPECT_EQ(saved.hit_points, 15);
    EXPECT_EQ(saved.spell_points, 15);
    EXPECT_EQ(saved.food, 20);
    EXPECT_EQ(saved.water, 4);
    EXPECT_EQ(saved.hidden, 0);
}

TEST_F(Home, Leave) {
    std::string got = visit("l\r");
    EXPECT_TRUE(got.starts_with(menu + "l\r\n\r\n#############"));
    EXPECT_FALSE(ended.has_value());
}

}  // namespace
}  // namespace orv::test
