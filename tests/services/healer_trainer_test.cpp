// The healer and the trainer: prices by level, what is on offer, purchases
// and refusals, and the life-point screen with its floors.

#include "services/healer_trainer.hpp"
#include "tests/support/call_fixture.hpp"

namespace orv::test {
namespace {

// The added l leaves the menu, so a script needs to hold just what happens before that.
struct Healer : CallFixture {
    std::string visit(const std::string& replies) { return run(replies + "l\r", services::visit_healer_trainer); }
};

const std::string menu = "\r\nDost thou <H>eal wounds, <T>rain or <L>eave? ";

TEST_F(Healer, HealingTranscript) {
    hero().gold = 26;
    hero().hit_points = 10;
    // Five points are offered since the hero lacks 5 of his 15, although 26 gold pays for one: the
    // offer follows the wounds, not the purse.
    EXPECT_TRUE(visit("h\r1\r").starts_with(menu +
                                            "h\r\nYou are greeted by a robed figure, who states.\r\n"
                                            "Healing costs  25 per point.\r\n"
                                            "How many shall you purchase ? < 5>1\r\n"
                                            "You are filled with a sense of warmth.\r\n" +
                                            menu + "l\r\n\r\n#####"));
    EXPECT_EQ(hero().hit_points, 11);
    EXPECT_EQ(hero().gold, 1);
}

TEST_F(Healer, Healing) {
    // A point costs 25 times the level, with level 0 paying as level 1. The purse must hold more
    // than the price: at level 2 two points cost 100, which 100 gold does not buy and 101 does. An
    // empty amount means the whole offer, so 200 gold heals 5 points and leaves 75, while 100 gold
    // buys nothing. For 1.5 points, 62.5 gold is stored as 62 and 11.5 hit points as 12.
    struct Case {
        int level, gold, hit_points;
        std::string amount;
        int gold_after, hit_points_after;
        bool refused;
    } cases[] = {
        {1, 25, 10, "", 25, 10, true},     {1, 26, 15, "", 26, 15, true},      {1, 200, 10, "", 75, 15, false},
        {1, 100, 10, "", 100, 10, false},  {1, 100, 10, "1.5", 62, 12, false}, {1, 100, 10, "6", 100, 10, false},
        {1, 100, 10, "0", 100, 10, false}, {1, 100, 10, "-2", 100, 10, false}, {1, 100, 10, "x", 100, 10, false},
        {2, 100, 10, "2", 100, 10, false}, {2, 101, 10, "2", 1, 12, false},    {0, 26, 14, "", 1, 15, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        hero().level = static_cast<std::int16_t>(c.level);
        hero().gold = static_cast<std::int16_t>(c.gold);
        hero().hit_points = static_cast<std::int16_t>(c.hit_points);
        // After a refusal no amount is asked, and a reply sent anyway would be read by the menu.
        std::string got = visit("h\r" + (c.refused ? std::string() : c.amount + "\r"));
        EXPECT_EQ(got.find("Alas, we are not able to help you.") != std::string::npos, c.refused) << c.gold;
        EXPECT_EQ(hero().gold, c.gold_after) << c.gold << " " << c.amount;
        EXPECT_EQ(hero().hit_points, c.hit_points_after) << c.gold << " " << c.amount;
        bool bought = c.hit_points_after != c.hit_points;
        EXPECT_EQ(got.find("warmth") != std::string::npos, bought) << c.gold << " " << c.amount;
    }
}

TEST_F(Healer, TrainingOpensTheLifePointScreenWithFloors) {
    hero().level = 2;
    hero().experience = 450;
    hero().gold = 100;
    // Buys one point, tries to lower strength (s, s), raises dexterity (a, d) and quits the
    // screen.
    std::string got = visit("t\r1\rs\rs\ra\rd\rq\r");
    EXPECT_NE(got.find("t\r\nYou are greeted by an armored figure, who states.\r\nTraining costs  20 per point.\r\n"
                       "How many shall you purchase ? < 2>1\r\n<S>trength (2 lps)"),
              std::string::npos);
    // Strength cannot go below the 15 he came in with, so training cannot be used to shift points
    // between abilities.
    EXPECT_NE(got.find("Which shall it be (S/D/C/I)? s\r\nYour request is not possible.\r\n"), std::string::npos);
    EXPECT_EQ(hero().gold, 80);
    EXPECT_EQ(hero().strength, 15);
    EXPECT_EQ(hero().dexterity, 16);
    // 450 - 200 for the point; nothing unspent comes back.
    EXPECT_EQ(hero().experience, 250);
}

TEST_F(Healer, TrainingRefusals) {
    // A point takes 100 experience times the level, again with level 0 as level 1, and the hero
    // must have more than that: exactly 200 at level 2 is refused. With 250 at level 1 the offer
    // is 2, so asking for 3 buys nothing. The last case does buy: 150 less 100 leaves 50.
    struct Case {
        int level, experience, gold;
        std::string amount;
        bool refused;
        int experience_after;
    } cases[] = {{2, 200, 100, "", true, 200},   {1, 100, 100, "", true, 100},   {1, 250, 10, "1", false, 250},
                 {1, 250, 100, "3", false, 250}, {1, 250, 100, "0", false, 250}, {0, 150, 100, "1\ra\rd", false, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        hero().level = static_cast<std::int16_t>(c.level);
        hero().experience = static_cast<std::int16_t>(c.experience);
        hero().gold = static_cast<std::int16_t>(c.gold);
        // The q closes the life-point screen if a purchase opened it; otherwise the menu takes it
        // as one more unknown reply, which does no harm.
        std::string got = visit("t\r" + (c.refused ? std::string() : c.amount + "\r") + "q\r");
        EXPECT_EQ(got.find("Alas, we are not able to help you.") != std::string::npos, c.refused) << c.experience;
        EXPECT_EQ(hero().experience, c.experience_after) << c.experience << " " << c.amount;
    }
}

TEST_F(Healer, PardonAndLeave) {
    // The second reply is empty: it is no default choice, but gets the same pardon and the menu
    // again.
    std::string got = visit("x\r\r");
    EXPECT_TRUE(
        got.starts_with(menu + "x\r\nPardon, sire?\r\n\r\n" + menu + "\r\nPardon, sire?\r\n\r\n" + menu + "l\r\n"));
    // Leaving the healer ends the visit, not the call.
    EXPECT_FALSE(ended.has_value());
}

}  // namespace
}  // namespace orv::test
