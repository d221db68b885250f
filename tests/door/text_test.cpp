/*
 * Checks the text helpers against tables of inputs and exact results: numbers written with or
 * without a leading blank, a number read from the start of a string, and a reply looked up in a
 * string of keys.
 */
#include <gtest/gtest.h>

#include "door/text.hpp"

namespace orv::door {

TEST(NumberText, LeadingBlankForZeroAndAbove) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0, " 0"},
                 {62, " 62"},
                 {-1, "-1"},
                 {2.5, " 2.5"},
                 {32767, " 32767"},
                 {-32768, "-32768"},
                 {1234567, " 1234567"},
                 {1.0 / 3, " 0.3333333"}};
    for (const auto& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.value;
    EXPECT_EQ(plain_number(47), "47");
    EXPECT_EQ(plain_number(-3), "-3");
}

// Reading stops at the first character that cannot belong to the number, no number gives 0, and 38
// nines come back as 1e30.
TEST(NumericValue, ReadsTheNumberAtTheStart) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"10", 10},
                 {"  3 /C=9600", 3},
                 {"-2.5x", -2.5},
                 {"+7", 7},
                 {"abc", 0},
                 {"", 0},
                 {"2400 BAUD,N,8,1", 2400},
                 {".5", 0.5},
                 {"99999999999999999999999999999999999999", 1e30}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(numeric_value(c.text), c.value) << c.text;
}

// Positions count from 1, and the reply must stand in the keys as one unbroken run: "MT" gives 2,
// "TM" gives 0. An empty reply gives 1, the same as "?".
TEST(KeyPosition, WholeReplyInsideTheKeys) {
    const std::string keys = "?MTSFCHLE824679135V";
    EXPECT_EQ(key_position(keys, ""), 1);
    EXPECT_EQ(key_position(keys, "M"), 2);
    EXPECT_EQ(key_position(keys, "MT"), 2);
    EXPECT_EQ(key_position(keys, "V"), 19);
    EXPECT_EQ(key_position(keys, "X"), 0);
    EXPECT_EQ(key_position(keys, "TM"), 0);
}

}  // namespace orv::door
