// The words of the league's formats, each with what it takes and what it
// refuses, and the escaping of names.

#include <gtest/gtest.h>

#include "league/vocabulary.hpp"

namespace orv::league {
namespace {

// One loop runs every row, so a failure message carries the row's label and the word. The bad
// words sit close to the good ones: "099" has three digits like "100" but starts with zero.
TEST(Vocabulary, EachWordTakesWhatItShouldAndNoMore) {
    using Test = bool (*)(std::string_view);
    struct Case {
        const char* what;
        Test test;
        std::vector<std::string> good, bad;
    } cases[] = {
        {"board code", is_board_code, {"100", "999", "512"}, {"099", "1000", "10", "1a2", "", " 101"}},
        {"date", is_date, {"12-31-2026", "01-01-1991"}, {"2026-12-31", "1-1-2026", "12/31/2026", "12-31-26"}},
        {"season", is_season_id, {"S1", "2027-winter", "a_b"}, {"", "a b", "seventeen-chars-x", "S%1"}},
        {"utc time",
         is_utc_time,
         {"2026-12-21T12:00:00Z"},
         {"2026-12-21T12:00:00", "2026-12-21 12:00:00Z", "2026-12-21T12:00Z", ""}},
        {"ftn address",
         is_ftn_address,
         {"2:5020/101", "1:2/3.4", "21:1/100@fsxnet"},
         {"2:5020", "2/5020:1", "2:5020/x", "1:2/3@", "1:2/3@UPPER", "123456:1/1"}},
        {"public key",
         is_public_key,
         {std::string(64, 'a'), std::string(32, '0') + std::string(32, 'f')},
         {std::string(63, 'a'), std::string(64, 'A'), std::string(64, 'g')}},
    };
    for (const auto& c : cases) {
        for (const auto& word : c.good) EXPECT_TRUE(c.test(word)) << c.what << ": " << word;
        for (const auto& word : c.bad) EXPECT_FALSE(c.test(word)) << c.what << ": " << word;
    }
    // The second argument is the board code the id must begin with, so "102.3.7" fails against
    // "101" though its shape is right. The middle number is refused at 0 and at 11, the last at 0,
    // and "03" for its leading zero.
    EXPECT_TRUE(is_character_id("101.3.7", "101"));
    for (const char* id : {"102.3.7", "101.0.7", "101.11.1", "101.3.0", "101.3", "101..7", "101.03.7"})
        EXPECT_FALSE(is_character_id(id, "101")) << id;
}

TEST(Vocabulary, NumbersHaveNoSignPaddingOrOverflow) {
    std::int64_t n = 0;
    std::uint64_t u = 0;
    EXPECT_TRUE(read_number("0", n) && n == 0);
    EXPECT_TRUE(read_number("-42", n, true) && n == -42);
    EXPECT_TRUE(read_number("999999999999999999", n) && n == 999999999999999999);
    // Ten to the eighteenth is refused though it would fit in an int64_t: eighteen nines pass
    // above, one more does not.
    for (const char* bad : {"", "-1", "+1", "01", "1e3", "1000000000000000000", " 1"})
        EXPECT_FALSE(read_number(bad, n)) << bad;
    // Allowing a sign does not make a lone minus a number.
    EXPECT_FALSE(read_number("-", n, true));
    EXPECT_TRUE(read_unsigned("17", u) && u == 17);
    EXPECT_FALSE(read_unsigned("-17", u));
}

TEST(Vocabulary, EveryByteOfANameTravelsAsOneWordAndBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string word = escaped(all);
    // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; where
    // it is unsigned they fail the second.
    for (char c : word) EXPECT_TRUE(c > 0x20 && c < 0x7f) << static_cast<int>(c);
    std::string back;
    ASSERT_TRUE(unescaped(word, back));
    EXPECT_EQ(back, all);
    EXPECT_EQ(escaped("SIR GAWAIN 100%"), "SIR%20GAWAIN%20100%25");
    // "%2a" is refused although 2a is valid hex, so this is stricter than a plain percent decoder.
    // A raw space or a byte above ASCII must arrive escaped.
    for (const char* bad : {"a b", "%2", "%zz", "%2a", "caf\xE9"}) EXPECT_FALSE(unescaped(bad, back)) << bad;
}

TEST(Vocabulary, LinesAreWholeAndWordsNeverEmpty) {
    // The views own no text, so what they were split from must outlive them; the literals here do.
    std::vector<std::vector<std::string_view>> lines;
    ASSERT_TRUE(body_lines("a b\nc\n", lines));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (std::vector<std::string_view>{"a", "b"}));
    EXPECT_EQ(lines[1], (std::vector<std::string_view>{"c"}));
    // An empty body is valid, but "\n" below is a line without words and is refused, as is "a\nb",
    // whose last line is unterminated.
    EXPECT_TRUE(body_lines("", lines));
    for (const char* bad : {"a  b\n", " a\n", "a \n", "\n", "a\nb"}) EXPECT_FALSE(body_lines(bad, lines)) << bad;
}

}  // namespace
}  // namespace orv::league
