// The provisioner: food and water for gold, capped by strength, the whole
// sum paid.

#include "services/provisioner.hpp"
#include "tests/support/call_fixture.hpp"

namespace orv::test {
namespace {

struct Town : CallFixture {
    // The closing Leave is added here, so the replies need to hold only the purchases.
    std::string visit(const std::string& replies) { return run(replies + "l\r", services::visit_provisioner); }
};

const std::string menu = "\r\nDost thou wish to purchase\r\n<F>ood, <W>ater, or to <L>eave? ";

TEST_F(Town, Transcript) {
    hero().gold = 10;
    hero().food = 0;
    // The empty line after "w" answers the question of the sum: it is refused like a bad amount,
    // and the menu returns.
    EXPECT_TRUE(visit("f\r3\rw\r\rq\r")
                    .starts_with(menu +
                                 "f\r\nFood costs 1 gp per  2 days.\r\nPurchase how many gold pieces worth? 3\r\n" +
                                 menu +
                                 "w\r\nWater costs 1 gp per  5 days.\r\nPurchase how many gold pieces worth? \r\n"
                                 "Sorry we cannot help you.\r\n" +
                                 menu + "q\r\nPardon, sire?\r\n\r\n" + menu + "l\r\n\r\n#####"));
    // 3 gold at 2 days each make 6 food, and 10 - 3 leaves 7 gold.
    EXPECT_EQ(hero().food, 6);
    EXPECT_EQ(hero().gold, 7);
}

TEST_F(Town, Purchases) {
    // With strength 10 the stores stop at 100 food and 20 water, yet the whole sum is paid: 95
    // food and 10 gold give 100, not 115, and no gold comes back. A sum of 2.5 buys 5 food and
    // leaves 7.5, stored as 8. "1e3" counts as a sum of 1. A sum of 0.5, a negative one, a word or
    // more than the purse holds is refused.
    struct Case {
        std::string item, sum;
        int gold, food, water;
        int gold_after, food_after, water_after;
    } cases[] = {
        {"f", "10", 10, 0, 0, 0, 20, 0},        {"f", "10", 10, 95, 0, 0, 100, 0}, {"w", "1", 10, 0, 20, 9, 0, 20},
        {"f", "2.5", 10, 0, 0, 8, 5, 0},        {"w", "3", 10, 0, 4, 7, 0, 19},    {"f", "11", 10, 0, 0, 10, 0, 0},
        {"f", "0.5", 10, 0, 0, 10, 0, 0},       {"w", "-3", 10, 0, 0, 10, 0, 0},   {"f", "abc", 10, 0, 0, 10, 0, 0},
        {"f", "1e3", 32767, 0, 0, 32766, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        // The hero is shared by all the cases, so every field that a purchase reads or changes is
        // set afresh.
        hero().strength = 10;
        hero().gold = static_cast<std::int16_t>(c.gold);
        hero().food = static_cast<std::int16_t>(c.food);
        hero().water = static_cast<std::int16_t>(c.water);
        std::string got = visit(c.item + "\r" + c.sum + "\r");
        // Unchanged gold can stand for a refusal because every accepted case in the table pays at
        // least 1.
        bool refused = c.gold_after == c.gold;
        EXPECT_EQ(got.find("Sorry we cannot help you.") != std::string::npos, refused) << c.item << c.sum;
        EXPECT_EQ(hero().gold, c.gold_after) << c.item << c.sum;
        EXPECT_EQ(hero().food, c.food_after) << c.item << c.sum;
        EXPECT_EQ(hero().water, c.water_after) << c.item << c.sum;
    }
}

}  // namespace
}  // namespace orv::test
