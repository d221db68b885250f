// A league that fails loudly and speaks cleanly: league check names every
// problem at once and fails when there is one; no byte of another board's
// reaches the sysop's terminal or page raw; junk in a box is set aside within
// its bound with a few lines. Two boards made with the sysop's commands, the
// packets carried between their boxes by hand, as binkd would.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>

#include "league/journal.hpp"
#include "player/roster.hpp"
#include "tests/e2e/door_call.hpp"
#include "tests/support/harness.hpp"

namespace orv::e2e {
namespace {

namespace fs = std::filesystem;

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void write_text(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

int orvdata(const std::string& words, std::string* said = nullptr) {
    std::string got = output_of("'" ORVDATA_PATH "' " + words + " 2>&1; echo \"#$?\"");
    auto mark = got.rfind('#');
    if (said) *said = got.substr(0, mark);
    return std::stoi(got.substr(mark + 1));
}

const std::string hostile = "X\x1b[2J\x1b]0;PWN\x07 EVIL\x7f\x80\xff";

// Board 101 (a, the coordinator) and 102 (b), linked both ways; b's Herodb
// holds a character named with escape sequences and bytes above 127.
struct LeagueCheck : ::testing::Test {
    test::TempFolder top;
    std::string a = top.path() + "/a", b = top.path() + "/b", spool_a = top.path() + "/spool-a",
                spool_b = top.path() + "/spool-b";

    void SetUp() override {
        for (const auto& folder : {a, b, spool_a, spool_b}) fs::create_directories(folder);
        prepare_remote_folder(a);
        prepare_remote_folder(b);
        auto villain = test::character(hostile, "EVIL OWNER", 30, 30);
        write_text(b + "/Herodb", test::roster_bytes({{1, villain}}));
        std::string key_a, key_b, said;
        ASSERT_EQ(orvdata("league keygen " + a, &key_a), 0);
        ASSERT_EQ(orvdata("league keygen " + b, &key_b), 0);
        key_a.pop_back();
        key_b.pop_back();
        ASSERT_EQ(orvdata("league new " + a + " L --season S1 --code 101 --address 2:5020/101 --name A", &said), 0);
        ASSERT_EQ(orvdata("league admit " + a + " 102 2:5020/102 B " + key_b, &said), 0) << said;
        ASSERT_EQ(
            orvdata("league join " + b + " " + a + "/league/league.lst --coordinator-key " + key_a + " --code 102",
                    &said),
            0)
            << said;
        write_text(top.path() + "/passwords", "2:5020/102 secret\n2:5020/101 secret\n");
        ::chmod((top.path() + "/passwords").c_str(), 0600);
        ASSERT_EQ(orvdata("league link " + a + " 102 2:5020/102 127.0.0.1:1 --password-file " + top.path() +
                              "/passwords --spool " + spool_a,
                          &said),
                  0)
            << said;
        ASSERT_EQ(orvdata("league link " + b + " 101 2:5020/101 127.0.0.1:1 --password-file " + top.path() +
                              "/passwords --spool " + spool_b,
                          &said),
                  0)
            << said;
    }
    // What each outbox holds goes to the other board's inbox, and both run.
    void carry() {
        for (const auto& [from, to] : {std::pair(spool_a + "/102/out", spool_b + "/101/in"),
                                       std::pair(spool_b + "/101/out", spool_a + "/102/in")})
            for (const auto& entry : fs::directory_iterator(from))
                fs::rename(entry.path(), to + "/" + entry.path().filename().string());
    }
    void exchange() {
        std::string said;
        ASSERT_EQ(orvdata("league run " + b, &said), 0) << said;
        carry();
        ASSERT_EQ(orvdata("league run " + a, &said), 0) << said;
        ASSERT_EQ(orvdata("league run " + b, &said), 0) << said;
        carry();
    }
};

bool printable_lines(const std::string& text) {
    for (unsigned char c : text)
        if (c != '\n' && (c < 32 || c > 126)) return false;
    return true;
}

TEST_F(LeagueCheck, NoByteOfAnotherBoardReachesAScreenOrAPageRaw) {
    exchange();
    std::string said;
    ASSERT_EQ(orvdata("league hall " + a, &said), 0) << said;
    ASSERT_NE(said.find("X?[2J?]0;PWN? EVIL"), std::string::npos) << said;
    for (const char* raw : {"\x1b[2J", "\x1b]0;", "\x07"}) EXPECT_EQ(said.find(raw), std::string::npos) << said;
    // Text and page, as the run writes them for bulletins.
    for (const char* page : {"hall.txt", "hall.ans", "hall.html"}) {
        const std::string text = read_text(a + "/league/" + page);
        EXPECT_NE(text.find("X?[2J?]0;PWN? EVIL"), std::string::npos) << page;
        for (const char* raw : {"\x1b[2J", "\x1b]0;", "\x07", "\x7f"})
            EXPECT_EQ(text.find(raw), std::string::npos) << page;
    }
    for (unsigned char c : read_text(a + "/league/hall.html")) EXPECT_TRUE(c == '\n' || (c >= 32 && c < 127)) << int(c);
    // The sysop's terminal: champions, status, check.
    for (const std::string& words : {"league champions " + a + " --date 12-21-2026", "league status " + a,
                                     "league check " + a, "league status " + b}) {
        orvdata(words, &said);
        EXPECT_TRUE(printable_lines(said)) << words << ":\n" << said;
    }
    orvdata("league champions " + a + " --date 12-21-2026", &said);
    EXPECT_NE(said.find("X?[2J?]0;PWN? EVIL???"), std::string::npos) << said;
    // Names with control bytes are refused where a sysop types them.
    EXPECT_EQ(orvdata("league admit " + a + " 103 2:5020/103 \"$(printf 'C\\033[2J')\" " + std::string(64, 'c'), &said),
              1);
    EXPECT_NE(said.find("printable ASCII"), std::string::npos) << said;
}

TEST_F(LeagueCheck, NamesEveryProblemAndFailsOnAny) {
    exchange();
    std::string said;
    ASSERT_EQ(orvdata("league check " + a, &said), 0) << said;
    EXPECT_EQ(said, "no problems\n");

    // Each problem at once, one line each.
    write_text(spool_a + "/102/out/orv-101-99.snap", "waiting");
    fs::last_write_time(spool_a + "/102/out/orv-101-99.snap",
                        fs::file_time_type::clock::now() - std::chrono::hours(30));
    write_text(spool_a + "/102/in/orv-102-50.snap", "junk");
    ASSERT_EQ(orvdata("league run " + a, &said), 0) << said;
    fs::remove(spool_a + "/102/out/orv-101-2.snap");  // what the run queued now is not the problem
    std::string state = read_text(a + "/league/state");
    state = std::regex_replace(state, std::regex("(heard 102 [0-9]+ )[0-9T:Z-]+"), "$012026-01-01T00:00:00Z");
    write_text(a + "/league/state", state);
    ::chmod((a + "/league").c_str(), 0777);
    write_text(top.path() + "/binkd.log",
               "+ 20 Dec 12:00:00 [1] done (to 2:5020/102@fidonet, OK, S/R: 1/0)\n"
               "! 21 Dec 12:00:01 [1] 2:5020/102@fidonet: Bad password\n");
    EXPECT_EQ(orvdata("league check " + a + " --binkd-log " + top.path() + "/binkd.log", &said), 1);
    for (const char* line : {"packets wait in", "board 102 B is silent: nothing came from it since 2026-01-01",
                             "packets set aside since", "orv-102-50.snap", "may be written by anyone (mode 0777)",
                             "binkd's last word on it: ! 21 Dec 12:00:01 [1] 2:5020/102@fidonet: Bad password"})
        EXPECT_NE(said.find(line), std::string::npos) << line << " not in:\n" << said;
    // What was set aside is told once: the next check no longer names it.
    orvdata("league check " + a, &said);
    EXPECT_EQ(said.find("set aside since"), std::string::npos) << said;
    EXPECT_EQ(orvdata("league check " + a + " --silent 0", &said), 2);
}

// A claim of board a's goes out in its snapshot, b acknowledges it in its
// next: a's status tells the round trip.
TEST_F(LeagueCheck, StatusTellsTheRoundTrip) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char today[16];
    std::strftime(today, sizeof today, "%m-%d-%Y", &local);
    league::Claim claim{1,  "S1", today, "102.1.1", "X", "102", "101.0.0", "A", league::Outcome::tribute_taken,
                        25, 10,   {}};
    write_text(a + "/league/journal", league::journal_text({claim}));
    std::string said;
    ASSERT_EQ(orvdata("league run " + a, &said), 0) << said;
    carry();
    exchange();
    ASSERT_EQ(orvdata("league run " + a, &said), 0) << said;
    ASSERT_EQ(orvdata("league status " + a, &said), 0);
    EXPECT_TRUE(std::regex_search(said, std::regex("102 B: last accepted .*; round trip [0-9]+ seconds \\(claim 1\\)")))
        << said;
}

// 5,000 junk packets and a sparse file of a gigabyte in one box: a hundred
// are kept, each no bigger than a packet may be, the rest leave the box, and
// the sysop reads a few lines, not thousands.
TEST_F(LeagueCheck, JunkInABoxIsSetAsideWithinItsBound) {
    const std::string inbox = spool_a + "/102/in";
    for (int n = 1; n <= 5000; ++n) write_text(inbox + "/orv-102-" + std::to_string(1000 + n) + ".snap", "junk");
    {
        std::ofstream huge(inbox + "/orv-102-7.snap");
        huge.seekp((1LL << 30) - 1);
        huge.put('\n');
    }
    std::string said;
    ASSERT_EQ(orvdata("league run " + a, &said), 0) << said;
    EXPECT_LT(std::count(said.begin(), said.end(), '\n'), 10) << said;
    std::size_t kept = 0;
    for (const auto& entry : fs::directory_iterator(a + "/league/set-aside"))
        if (entry.path().extension() != ".why") {
            ++kept;
            EXPECT_LE(fs::file_size(entry.path()), 65537u) << entry.path();
        }
    EXPECT_EQ(kept, 100u);
    EXPECT_TRUE(fs::is_empty(inbox));
    const std::string why = read_text(a + "/league/set-aside/orv-102-7.snap.why");
    EXPECT_NE(why.find("1073741824 bytes; the first 65537 are kept"), std::string::npos) << why;
    // Runs after it keep the folder within its bound, the oldest going first.
    for (int round = 0; round < 5; ++round) {
        for (int n = 1; n <= 150; ++n)
            write_text(inbox + "/orv-102-" + std::to_string(10000 + round * 1000 + n) + ".snap", "junk");
        ASSERT_EQ(orvdata("league run " + a, &said), 0) << said;
    }
    kept = 0;
    for (const auto& entry : fs::directory_iterator(a + "/league/set-aside"))
        kept += entry.path().extension() != ".why";
    EXPECT_EQ(kept, 500u);
}

}  // namespace
}  // namespace orv::e2e
