// The journal as the door keeps it: a meeting appends its claim and reads
// only the journal's end, however long the season; a line a crashed append
// left unfinished is passed over, and mended at the next claim.

#include <gtest/gtest.h>

#include <filesystem>

#include "league/league_files.hpp"
#include "platform/file_calls.hpp"
#include "tests/support/harness.hpp"

namespace orv::league {
namespace {

Claim claim_of(std::uint64_t number, const std::string& date, int slot) {
    return {number,
            "S1",
            date,
            "102." + std::to_string(slot) + ".1",
            "KNIGHT",
            "102",
            "101.1.1",
            "HERO",
            Outcome::tribute_taken,
            5,
            10,
            {}};
}

TEST(Journal, AMeetingAppendsItsClaimAndReadsOnlyTheEnd) {
    test::TempFolder folder;
    std::filesystem::create_directories(folder.file("league"));
    // A season's journal at its bound: 20,000 claims, ten a day.
    std::vector<Claim> season;
    for (std::uint64_t n = 1; n <= 20000; ++n) {
        char date[16];
        std::snprintf(date, sizeof date, "%02d-%02d-2026", static_cast<int>(n / 10 / 28 % 12 + 1),
                      static_cast<int>(n / 10 % 28 + 1));
        season.push_back(claim_of(n, date, static_cast<int>(n % 10 + 1)));
    }
    const std::string before = journal_text(season);
    folder.write("league/journal", before);
    std::string problem;
    ASSERT_TRUE(add_claim(folder.path(), claim_of(0, "12-31-2026", 3), problem, 29000000)) << problem;
    const std::string after = folder.read("league/journal");
    EXPECT_EQ(after.substr(0, before.size()), before);  // nothing rewritten
    EXPECT_EQ(after.substr(before.size()), claim_line(claim_of(29000000, "12-31-2026", 3)) + "\n");
    // The same champion on the same day is claimed once only.
    EXPECT_FALSE(add_claim(folder.path(), claim_of(0, "12-31-2026", 3), problem, 29000001));
    EXPECT_TRUE(met_already(folder.path(), "102.3.1", "12-31-2026"));
    EXPECT_FALSE(met_already(folder.path(), "102.4.1", "12-31-2026"));

    // A crash in the middle of an append: its line is passed over, and the
    // next claim mends the journal before it is added.
    folder.write("league/journal", after + "claim 29000001 S1 12-31-20");
    EXPECT_FALSE(met_already(folder.path(), "102.5.1", "12-31-2026"));
    ASSERT_TRUE(add_claim(folder.path(), claim_of(0, "12-31-2026", 5), problem, 29000002)) << problem;
    EXPECT_EQ(folder.read("league/journal"), after + claim_line(claim_of(29000002, "12-31-2026", 5)) + "\n");
    std::vector<Claim> all;
    ASSERT_TRUE(read_journal(folder.read("league/journal"), all, problem)) << problem;
    EXPECT_EQ(all.size(), 20002u);
}

TEST(Journal, TheFirstClaimMakesTheJournal) {
    test::TempFolder folder;
    std::filesystem::create_directories(folder.file("league"));
    std::string problem;
    ASSERT_TRUE(add_claim(folder.path(), claim_of(0, "12-31-2026", 1), problem)) << problem;
    EXPECT_EQ(folder.read("league/journal"), journal_text({claim_of(1, "12-31-2026", 1)}));
}

}  // namespace
}  // namespace orv::league

namespace orv::league {
namespace {

// A state with a list and no realms yet, for a test to fill.
LeagueState state_of_board_101() {
    LeagueState s;
    s.board = "101";
    s.coordinator_key = std::string(64, 'a');
    s.members = "orvanth-league 1\nkind members\n";
    return s;
}

// A call reads what it needs of a season's state, the list and the realms,
// which come first; the season's claims after them are not read.
TEST(Journal, ACallReadsTheStateOnlyAsFarAsTheRealms) {
    test::TempFolder folder;
    std::filesystem::create_directories(folder.file("league"));
    LeagueState s = state_of_board_101();
    s.realms["102"] = "a kept snapshot\n";
    for (std::uint64_t n = 1; n <= 20000; ++n) s.claims["102"][n] = claim_of(n, "12-21-2026", 1);
    const std::string text = state_text(s);
    ASSERT_GT(text.size(), 1u << 20);  // past the first read a call makes
    folder.write("league/state", text);
    std::string problem;
    auto view = read_league(folder.path(), problem);
    ASSERT_TRUE(view) << problem;
    EXPECT_EQ(view->state.realms.at("102"), "a kept snapshot\n");
    EXPECT_EQ(view->state.members, s.members);
    EXPECT_TRUE(view->state.claims.empty());
    // orvdata reads it whole, as ever.
    LeagueState whole;
    ASSERT_TRUE(read_state(text, whole, problem)) << problem;
    EXPECT_EQ(whole.claims.at("102").size(), 20000u);
}

// The bytes the file layer reads, counted through its table of calls.
struct CountedReads {
    static inline std::size_t bytes = 0;
    static ssize_t read(int fd, void* buffer, std::size_t count) {
        ssize_t got = platform::system_file_calls().read(fd, buffer, count);
        if (got > 0) bytes += static_cast<std::size_t>(got);
        return got;
    }
    CountedReads() {
        bytes = 0;
        platform::file_calls().read = read;
    }
    ~CountedReads() { platform::file_calls() = platform::system_file_calls(); }
};

// Realms that lie far into a season's state are all read, and no more than
// twice as far as they go; a meeting reads the list alone; a state cut
// inside a realm is refused, not read as one with fewer realms.
TEST(Journal, ACallReadsAsFarAsTheRealmsWhereverTheyEnd) {
    test::TempFolder folder;
    std::filesystem::create_directories(folder.file("league"));
    LeagueState s = state_of_board_101();
    for (int board = 102; board < 142; ++board)
        s.realms[std::to_string(board)] = "realm of " + std::to_string(board) + "\n" + std::string(10000, 'x') + "\n";
    for (std::uint64_t n = 1; n <= 10000; ++n) s.claims["102"][n] = claim_of(n, "12-21-2026", 1);
    const std::string text = state_text(s);
    const std::size_t realms_end = text.find("\nclaimed ") + 1;
    ASSERT_GT(realms_end, 300'000u);
    ASSERT_GT(text.size(), 3 * realms_end);
    folder.write("league/state", text);
    std::string problem;
    {
        CountedReads counted;
        auto view = read_league(folder.path(), problem);
        ASSERT_TRUE(view) << problem;
        EXPECT_EQ(view->state.realms, s.realms);
        EXPECT_TRUE(view->state.claims.empty());
        EXPECT_LE(CountedReads::bytes, 2 * realms_end);
    }
    {
        CountedReads counted;
        auto view = read_league(folder.path(), problem, StateReading::what_a_meeting_needs);
        ASSERT_TRUE(view) << problem;
        EXPECT_EQ(view->state.members, s.members);
        EXPECT_TRUE(view->state.realms.empty());
        EXPECT_LE(CountedReads::bytes, 64u << 10);
    }
    folder.write("league/state", text.substr(0, text.find("realm of 130") + 5000));
    EXPECT_FALSE(read_league(folder.path(), problem));
    EXPECT_NE(problem.find("league/state"), std::string::npos) << problem;
}

}  // namespace
}  // namespace orv::league
