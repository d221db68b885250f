// The bank: one deposit or withdrawal a visit, its refusals, and no gold
// lost to the 16-bit fields.

#include "services/bank.hpp"
#include "tests/support/call_fixture.hpp"

namespace orv::test {
namespace {

// Each visit plays the given replies through visit_bank and returns the text the caller saw; the
// hero stays in the fixture, where the tests set and read his gold.
struct Bank : CallFixture {
    std::string visit(const std::string& replies) { return run(replies, services::visit_bank); }
};

TEST_F(Bank, DepositTranscript) {
    hero().gold = 40;
    hero().bank_gold = 0;
    // Compared up to the row of # signs that follows the visit; what comes after it is left open.
    EXPECT_TRUE(visit("d\r25\r").starts_with(
        "\r\nA small fat fellow greets you.\r\nYou account stands at :0\r\nYou purse contains    :40\r\n"
        "Do you wish to <D>eposit or <W>ithdraw? d\r\nHe asks you very business-like 'How much?' 25\r\n"
        "\r\nThe little man writes something down and says\r\n    Thank you for banking on Orvanth.\r\n\r\n"
        "\r\n#############\r\n"));
    EXPECT_EQ(hero().gold, 15);
    EXPECT_EQ(hero().bank_gold, 25);
}

TEST_F(Bank, Transactions) {
    const char* denied = "Your request is denied!!";
    const char* smiles = "The little man smiles politely and walks away.";
    const char* thanks = "Thank you for banking on Orvanth.";
    // A denial comes before any amount is asked, for an empty source or an unknown choice, so
    // those replies hold one line. A polite refusal comes after the amount. Fractions are taken
    // and both results rounded, halves to the even number: 1.5 from 11 leaves 9.5, stored as 10,
    // and the bank gets 2. The limit is judged after rounding, so 32767 + 0.4 passes, while 32760
    // + 10 does not.
    struct Case {
        std::string replies;
        int gold, bank;
        const char* answer;
        int gold_after, bank_after;
    } cases[] = {
        {"w\r", 10, 0, denied, 10, 0},
        {"d\r", 0, 10, denied, 0, 10},
        {"x\r", 10, 10, denied, 10, 10},
        {"d\r10\r", 10, 0, thanks, 0, 10},
        {"d\r11\r", 10, 0, smiles, 10, 0},
        {"d\rten\r", 10, 0, smiles, 10, 0},
        {"d\r-5\r", 10, 0, smiles, 10, 0},
        {"d\r1.5\r", 11, 0, thanks, 10, 2},
        {"w\r7\r", 3, 7, thanks, 10, 0},
        {"w\r8\r", 3, 7, smiles, 3, 7},
        // The receiving field cannot hold more than 32767: refused, nothing lost.
        {"d\r1\r", 10, 32767, smiles, 10, 32767},
        {"w\r10\r", 32760, 100, smiles, 32760, 100},
        {"w\r7\r", 32760, 100, thanks, 32767, 93},
        {"d\r0.4\r", 10, 32767, thanks, 10, 32767},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        // The hero carries over from case to case, so both amounts are set anew.
        hero().gold = static_cast<std::int16_t>(c.gold);
        hero().bank_gold = static_cast<std::int16_t>(c.bank);
        std::string got = visit(c.replies);
        EXPECT_NE(got.find(c.answer), std::string::npos) << c.replies << c.gold;
        EXPECT_EQ(hero().gold, c.gold_after) << c.replies << c.gold;
        EXPECT_EQ(hero().bank_gold, c.bank_after) << c.replies << c.gold;
        // The closing row appears after a refusal as well as after a purchase.
        EXPECT_NE(got.find("#############"), std::string::npos);
    }
}

}  // namespace
}  // namespace orv::test
