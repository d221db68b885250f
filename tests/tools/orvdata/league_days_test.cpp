// Forty days of a league in-process, at a clock the test moves: board 103
// stays silent all the while, and nobody's claims wait for it; when it
// speaks again it catches up, and every hall agrees.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "league/board_keys.hpp"
#include "league/bundle.hpp"
#include "league/league_files.hpp"
#include "tests/support/harness.hpp"
#include "tools/orvdata/league_hall.hpp"
#include "tools/orvdata/league_files.hpp"
#include "tools/orvdata/league_run.hpp"
#include "tools/orvdata/league_setup.hpp"
#include "tools/orvdata/league_status.hpp"
#include "tools/orvdata/tool_clock.hpp"

namespace orv::orvdata {
namespace {

namespace fs = std::filesystem;

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct LeagueDays : ::testing::Test {
    test::TempFolder top;
    test::SettableClock clock;
    std::string folder[3], spool[3];
    const char* codes[3] = {"101", "102", "103"};

    std::string board(int i) const { return folder[i]; }
    std::string key(int i) {
        std::string text = read_text(folder[i] + "/league/board.pub");
        return text.substr(0, text.find('\n'));
    }
    void link(int from, int to) {
        const std::string passwords = spool[from] + "/passwords";
        std::ofstream(passwords, std::ios::app) << "2:5020/" << codes[to] << " secret\n";
        ::chmod(passwords.c_str(), 0640);
        ASSERT_EQ(league_link({folder[from], codes[to], std::string("2:5020/") + codes[to], "127.0.0.1:24554",
                               passwords, spool[from]}),
                  0);
    }
    // What binkd does between two linked boards, both ways.
    void deliver(int a, int b) {
        for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}})
            for (const auto& entry : fs::directory_iterator(spool[from] + "/" + codes[to] + "/out"))
                fs::rename(entry.path(), spool[to] + "/" + codes[from] + "/in/" + entry.path().filename().string());
    }
    void run(int i) { ASSERT_EQ(run_league(folder[i]), 0) << codes[i]; }
    std::string hall(int i) {
        OpenLeague open(folder[i]);
        EXPECT_TRUE(open_league(open));
        return league_hall(open.state, HallStyle::text);
    }

    void SetUp() override {
        clock.now = {2027, 1, 3, 12, 0, 0};
        set_tool_clock(&clock);
        for (int i = 0; i < 3; ++i) {
            folder[i] = top.file(codes[i]);
            spool[i] = top.file(std::string("spool-") + codes[i]);
            fs::create_directories(folder[i]);
            fs::create_directories(spool[i]);
        }
        // Ten champions on the hub, one caller each on the leaves.
        std::vector<std::pair<int, player::PlayerState>> ten;
        for (int slot = 1; slot <= 10; ++slot)
            ten.push_back({slot, test::character("KNIGHT" + std::to_string(slot), "OWNER " + std::to_string(slot),
                                                 10 + slot, 10 + slot)});
        top.write("101/Herodb", test::roster_bytes(ten));
        top.write("102/Herodb", test::roster_bytes({{1, test::character("BEDIVERE", "ANN LEE", 30, 30)}}));
        top.write("103/Herodb", test::roster_bytes({{1, test::character("CAI", "BOB RAY", 40, 40)}}));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        for (int i = 0; i < 3; ++i) ASSERT_EQ(league_keygen(folder[i]), 0);
        ASSERT_EQ(league_new({folder[0], "Test League", "S1", "101", "2:5020/101", "Board A"}), 0);
        ASSERT_EQ(league_admit(folder[0], "102", "2:5020/102", "Board B", key(1)), 0);
        ASSERT_EQ(league_admit(folder[0], "103", "2:5020/103", "Board C", key(2)), 0);
        for (int i = 1; i < 3; ++i)
            ASSERT_EQ(league_join(folder[i], folder[0] + "/league/league.lst", key(0), codes[i]), 0);
        link(0, 1);
        link(0, 2);
        link(1, 0);
        link(2, 0);
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 3; ++i) run(i);
            deliver(0, 1);
            deliver(0, 2);
        }
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
    }
    void TearDown() override { set_tool_clock(nullptr); }

    // A day's ten meetings on board 102: its caller slays each champion once.
    void ten_meetings() {
        char date[16];
        std::snprintf(date, sizeof date, "%02d-%02d-%04d", clock.now.month, clock.now.day, clock.now.year);
        for (int slot = 1; slot <= 10; ++slot) {
            league::Claim claim{
                0,     "S1",      date,       "101." + std::to_string(slot) + ".1", "KNIGHT" + std::to_string(slot),
                "101", "102.1.1", "BEDIVERE", league::Outcome::champion_slain,      0,
                10,    {}};
            std::string problem;
            ASSERT_TRUE(
                league::add_claim(folder[1], claim, problem, static_cast<std::uint64_t>(clock.utc_seconds() / 60)))
                << problem;
            clock.advance(60);
        }
    }
};

TEST_F(LeagueDays, AQuietBoardHoldsNobodyBackAndCatchesUp) {
    testing::internal::CaptureStderr();
    for (int day = 0; day < 40; ++day) {
        clock.advance(24 * 60 * 60 - 600);
        ten_meetings();
        run(1);
        deliver(0, 1);
        run(0);
        deliver(0, 1);
        run(1);
    }
    const std::string a = hall(0);
    const std::string bedivere = a.substr(a.find("BEDIVERE"), a.find('\n', a.find("BEDIVERE")) - a.find("BEDIVERE"));
    EXPECT_NE(bedivere.find(" 400    0 Board B"), std::string::npos) << a;
    EXPECT_NE(a.find("KNIGHT7              Serf              1          0      0      0 Fight   0   40 Board A"),
              std::string::npos)
        << a;
    // What board 102 carries stays within a packet; its state stays small.
    EXPECT_LT(read_text(folder[1] + "/league/state").size(), 512u * 1024);
    testing::internal::CaptureStdout();
    EXPECT_EQ(league_status(folder[0]), 0);
    const std::string status = testing::internal::GetCapturedStdout();
    EXPECT_NE(status.find("103 Board C: last accepted"), std::string::npos) << status;
    EXPECT_NE(status.find("quiet: this board's claims do not wait for it"), std::string::npos) << status;

    // Board 103 speaks again: at its first exchange it counts all forty days,
    // and within a few more every hall is byte for byte the same.
    auto exchange = [&] {
        for (int i = 0; i < 3; ++i) run(i);
        deliver(0, 1);
        deliver(0, 2);
        for (int i = 0; i < 3; ++i) run(i);
        clock.advance(15 * 60);
    };
    exchange();
    EXPECT_NE(hall(2).find(bedivere), std::string::npos) << hall(2);
    for (int round = 0; round < 8 && !(hall(2) == hall(0) && hall(1) == hall(0)); ++round) exchange();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(hall(2), hall(0));
    EXPECT_EQ(hall(1), hall(0));
    EXPECT_NE(hall(2).find(bedivere), std::string::npos);
}

}  // namespace
}  // namespace orv::orvdata

namespace orv::orvdata {
namespace {

// A hub's run sends each link one bundle of what it forwards; each packet
// inside is judged alone, so a forged one is set aside by its place in the
// bundle and the rest is taken.
TEST_F(LeagueDays, AHubSendsEachLinkOneBundleAndAForgedPacketInsideIsSetAsideAlone) {
    testing::internal::CaptureStderr();
    clock.advance(24 * 60 * 60);  // a day on, every board exports again
    run(1);
    run(2);
    for (int leaf : {1, 2})
        for (const auto& entry : fs::directory_iterator(spool[leaf] + "/101/out"))
            fs::rename(entry.path(), spool[0] + "/" + codes[leaf] + "/in/" + entry.path().filename().string());
    run(0);
    std::vector<fs::path> to_b;
    for (const auto& entry : fs::directory_iterator(spool[0] + "/102/out")) to_b.push_back(entry.path());
    ASSERT_EQ(to_b.size(), 1u);
    EXPECT_EQ(to_b[0].extension(), ".bundle");
    const std::string bundle = read_text(to_b[0]);
    league::Frame frame;
    std::vector<std::string_view> inner;
    std::string problem;
    ASSERT_TRUE(league::read_frame(bundle, frame, problem)) << problem;
    ASSERT_TRUE(league::read_bundle(frame, inner, problem)) << problem;
    ASSERT_EQ(inner.size(), 2u);  // the hub's own snapshot and board 103's

    // Board 103's snapshot changed inside, the bundle signed again by the hub.
    std::vector<std::string> packets(inner.begin(), inner.end());
    std::size_t forged = 0;
    for (; forged < packets.size(); ++forged)
        if (packets[forged].find("origin 103\n") != std::string::npos) break;
    ASSERT_LT(forged, packets.size());
    packets[forged].replace(packets[forged].find("CAI"), 3, "KAI");
    league::SecretKey hub_key;
    std::string why;
    ASSERT_TRUE(league::read_secret_key(folder[0] + "/league/board.key", hub_key, why)) << why;
    std::string text = league::bundle_text("101", frame.header.number, packets);
    text += league::signature_line(hub_key.sign(text));
    fs::remove(to_b[0]);
    const std::string name = to_b[0].filename().string();
    std::ofstream(spool[1] + "/101/in/" + name) << text;
    run(1);
    testing::internal::GetCapturedStderr();
    const std::string aside = folder[1] + "/league/set-aside/" + name + "#" + std::to_string(forged + 1);
    ASSERT_TRUE(fs::exists(aside + ".why")) << aside;
    EXPECT_NE(read_text(aside + ".why").find("signature does not verify"), std::string::npos);
    EXPECT_EQ(hall(1).find("KAI"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(spool[1] + "/101/in"));
    // The hub's own snapshot inside was taken.
    OpenLeague open(folder[1]);
    ASSERT_TRUE(open_league(open));
    league::Frame hub_frame;
    ASSERT_TRUE(league::read_frame(packets[1 - forged], hub_frame, problem));
    EXPECT_EQ(open.state.heard.at("101").last, hub_frame.header.number);
}

}  // namespace
}  // namespace orv::orvdata
