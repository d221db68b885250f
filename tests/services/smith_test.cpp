// The armourer and weaponsmith: the price factor drawn once a visit, armour
// by location, the next weapon grade, and the refusals that end the visit.

#include "services/smith.hpp"
#include "tests/support/call_fixture.hpp"

namespace orv::test {
namespace {

struct Smith : CallFixture {
    // A visit at a price factor of 1 + sign * percent / 100.
    std::string visit(int sign, int percent, const std::string& replies) {
        // The first roll picks the sign, and 50 and 51 are the two values at its boundary: up to
        // 50 lowers the prices, from 51 raises them. The second roll is the percentage. They must
        // be queued in the order in which the visit draws them.
        h.dice.will_roll(1, 100, sign > 0 ? 51 : 50);
        h.dice.will_roll(1, 20, percent);
        return run(replies, services::visit_smith);
    }
};

const std::string menu = "'Dost thou wish to purchase <W>eapon, <A>rmor, or to <L>eave?' ";
const std::string frown = "He frowns and helps you, rather\r\nroughly, leave the shop.\r\n";

TEST_F(Smith, ArmourAtAFactorOf97) {
    // Exactly the price of a leg, and still refused below: a purse that only equals the cost does
    // not buy here.
    hero().gold = 97;
    // Index 0 is the right leg and index 6 the abdomen, in the order of the printed list. Chest
    // and abdomen already have grade 1, so their next grade costs 2 * 97 = 194.
    hero().armour = {0, 0, 0, 0, 0, 1, 1};
    std::string list =
        "Armor it is. I have several to choose from.\r\n"
        " 1. Right Leg (cost =  97)\r\n 2. Left Leg (cost =  97)\r\n 3. Right Arm (cost =  97)\r\n"
        " 4. Left Arm (cost =  97)\r\n 5. Head (cost =  97)\r\n 6. Chest (cost =  194)\r\n"
        " 7. Abdomen (cost =  194)\r\n";
    EXPECT_TRUE(visit(-1, 3, "a\r1\r")
                    .starts_with("\r\nYou are greeted by a muscular man who asks, \r\n" + menu + "a\r\n" + list +
                                 "For which location ? <1-7> 1\r\n" + frown + "\r\n#############"));
    EXPECT_EQ(hero().gold, 97);

    hero().gold = 1000;
    // One pair of rolls is queued for two purchases, so the second price, 3 * 97 = 291, also shows
    // that the factor is not drawn again within a visit.
    std::string got = visit(-1, 3, "a\r6\ra\r6\rl\r");
    EXPECT_NE(
        got.find(
            "For which location ? <1-7> 6\r\nHe smiles, takes your money,\r\nand helps you on with the armor.\r\n" +
            menu + "a\r\n"),
        std::string::npos);
    EXPECT_NE(got.find(" 6. Chest (cost =  291)"), std::string::npos);  // the same factor, the next grade
    EXPECT_EQ(hero().armour[5], 3);
    EXPECT_EQ(hero().gold, 1000 - 194 - 291);
}

TEST_F(Smith, LocationReplies) {
    // A half goes to the odd neighbour: 1.5 gives 1, while 2.5 and 3.5 both give 3. That is what
    // rounding reply - 1 half to even and adding 1 yields. The range applies to the rounded
    // number, so 0.5 and 7.5 pass but 0.4 and 8.5 do not.
    struct Case {
        std::string reply;
        int location;  // 0 when refused
    } cases[] = {{"1", 1},   {"7", 7},   {"0.5", 1}, {"1.5", 1}, {"2.5", 3}, {"3.5", 3}, {"6.5", 7}, {"7.5", 7},
                 {"6.4", 6}, {"8.5", 0}, {"9", 0},   {"0", 0},   {"abc", 0}, {"-1", 0},  {"0.4", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        hero().gold = 1000;
        hero().armour = {};
        // Rolls left over from an earlier case would be drawn first and shift the price factor.
        h.dice.values.clear();
        // The final "l" is needed only when the armour is bought; a refusal ends the visit before
        // it is read, and the next run starts with a fresh line.
        std::string got = visit(1, 1, "a\r" + c.reply + "\rl\r");
        for (int location = 1; location <= 7; ++location)
            EXPECT_EQ(hero().armour[static_cast<std::size_t>(location - 1)], location == c.location ? 1 : 0) << c.reply;
        EXPECT_EQ(got.find(frown) != std::string::npos, c.location == 0) << c.reply;
    }
}

// Each weapon costs 150 times its grade times the factor. The hero starts with grade 1, so grades
// 2, 3 and 4 cost 300, 450 and 600 before the 0.97.
TEST_F(Smith, WeaponsOneGradeAtATime) {
    hero().gold = 800;
    // The third weapon is offered although only 72 gold remain. Declining it ends the visit, so no
    // "l" follows.
    std::string got = visit(-1, 3, "w\ry\rw\ry\rw\rn\r");
    EXPECT_NE(got.find("w\r\nWeapons it shall be.\r\nLet us see what I have.\r\nStaff (cost =  291)\r\n"
                       "Would you like to purchase one? <Y/N> y\r\nHe smiles, takes your money,\r\n"
                       "and hands you a gleaming weapon.\r\n"),
              std::string::npos);
    EXPECT_NE(got.find("Shortsword (cost =  436.5)"), std::string::npos);
    EXPECT_NE(got.find("Hand axe (cost =  582)\r\nWould you like to purchase one? <Y/N> n\r\n" + frown),
              std::string::npos);
    EXPECT_EQ(hero().weapon, 3);
    EXPECT_EQ(hero().gold, 72);  // 800 - 291 - 436.5, stored halves to even

    hero().weapon = 10;
    hero().gold = 100;
    // Grade 11 at the highest factor: 150 * 11 * 1.2 = 1980, far above the 100 gold held, so the
    // "y" is refused.
    got = visit(1, 20, "w\ry\r");
    EXPECT_NE(got.find("Great sword (cost =  1980)\r\n"), std::string::npos);
    EXPECT_NE(got.find(frown), std::string::npos);
    EXPECT_EQ(hero().weapon, 10);
}

TEST_F(Smith, MenuPardonAndTheFactorsRange) {
    std::string got = visit(1, 20, "x\r\rl\r");
    EXPECT_NE(got.find(menu + "x\r\nPardon, sire?\r\n\r\n" + menu + "\r\nPardon, sire?\r\n\r\n" + menu + "l\r\n"),
              std::string::npos);
    // With no armour the first grade costs 100 times the factor, so the printed cost shows the
    // factor directly: 80 and 120 are its extremes. Location 0 ends each visit once the list is
    // out.
    hero().armour = {};
    EXPECT_NE(visit(1, 20, "a\r0\r").find("(cost =  120)"), std::string::npos);
    EXPECT_NE(visit(-1, 20, "a\r0\r").find("(cost =  80)"), std::string::npos);
    EXPECT_NE(visit(1, 1, "a\r0\r").find("(cost =  101)"), std::string::npos);
}

}  // namespace
}  // namespace orv::test
