// Several processes on one Herodb, as several BBS nodes would be.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>

#include "player/player_call.hpp"
#include "player/roster.hpp"
#include "tests/support/harness.hpp"

namespace orv::player {
namespace {

// A failed ASSERT leaves just this helper, not the test that called it, so the caller's loop still
// waits for the remaining children. It must return void for ASSERT to compile.
void wait_for(pid_t child) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_EQ(WEXITSTATUS(status), 0);
}

// One node's evening: many calls, each loading, changing its own slot and a
// shared one, and saving.
int node_calls(const std::string& folder, int slot, int calls) {
    try {
        for (int n = 1; n <= calls; ++n) {
            // Each round builds a new call and loads again, so its changes are measured against
            // the file as it stood at that load, while other nodes save in between.
            test::ScriptedDevices devices;
            test::SettableClock clock;
            test::ReplayDice dice;
            PlayerCall call(devices, clock, dice, folder, {});
            call.console = devices.open_console();
            call.line = devices.open_line("COM1", 2400, false);
            load_roster(call);
            call.slot = slot;
            call.player().gold = static_cast<std::int16_t>(call.player().gold + 1);
            // Set outright rather than added to: one node alone writes this slot, so the last
            // round's number must be what remains.
            call.player().turns = static_cast<std::int16_t>(n);
            call.roster[10].experience = static_cast<std::int16_t>(call.roster[10].experience + 1);
            call.roster[10].bank_gold = static_cast<std::int16_t>(call.roster[10].bank_gold + 2);
            save_roster(call);
        }
    } catch (...) {
        // An exception that left this function would carry the forked child on into the test
        // runner; a status of 1 reports it to wait_for instead.
        return 1;
    }
    return 0;
}

TEST(RosterProcesses, EveryNodesChangesSurvive) {
    constexpr int nodes = 6, calls = 40;
    test::Harness h;
    std::vector<std::pair<int, PlayerState>> players;
    for (int r = 1; r <= 10; ++r) players.push_back({r, test::character("HERO" + std::to_string(r), "OWNER", 10, 10)});
    // Starting from zero makes the sums exact: 6 nodes of 40 calls must give 240 experience and
    // 480 bank gold in slot 10, and one lost update shows as a lower figure.
    for (auto& [slot, p] : players) p.gold = p.experience = p.bank_gold = 0;
    h.write_roster(players);
    std::vector<pid_t> children;
    for (int node = 1; node <= nodes; ++node) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // _exit runs no destructors and flushes no output copied from the parent, so the child
        // leaves the harness it shares with the parent alone.
        if (child == 0) ::_exit(node_calls(h.folder.path(), node, calls));
        children.push_back(child);
    }
    for (pid_t child : children) wait_for(child);
    auto roster = h.read_roster();
    for (int node = 1; node <= nodes; ++node) {
        EXPECT_EQ(roster[static_cast<std::size_t>(node)].gold, calls) << node;
        EXPECT_EQ(roster[static_cast<std::size_t>(node)].turns, calls) << node;
    }
    EXPECT_EQ(roster[10].experience, nodes * calls);
    EXPECT_EQ(roster[10].bank_gold, 2 * nodes * calls);
}

TEST(RosterProcesses, AKilledSaveLeavesTheOldOrTheNewFileWhole) {
    test::Harness h;
    std::set<std::string> contents;
    Roster versions[3];
    for (int v = 0; v < 3; ++v) {
        for (auto& slot : versions[v]) slot = test::character("VERSION" + std::to_string(v), "OWNER", v + 1, v + 1);
        std::string bytes;
        for (std::size_t r = 1; r <= roster_records; ++r) bytes += encode_record(versions[v][r]);
        // The three whole files a reader may find: ten encoded records of one version, then the
        // tail. A mixture of versions or a short file matches none of them.
        contents.insert(bytes + "TAIL");
    }
    // A fixed seed repeats the same delays on each run, though where a kill lands in the save
    // still varies.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        h.write_roster();
        h.folder.write("Herodb", h.folder.read("Herodb") + "TAIL");  // kept by every save
        write_roster_file(h.folder.file("Herodb"), versions[0]);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Versions 1 and 2 alternate until the kill, so neighbouring saves differ and a
            // half-made one would show. Version 0 remains if the kill comes before the first save
            // is done.
            for (int n = 0;; ++n) write_roster_file(h.folder.file("Herodb"), versions[1 + n % 2]);
        }
        ::usleep(std::uniform_int_distribution<int>(0, 20000)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The child has been reaped by now, so nothing can change the file during this read.
        EXPECT_EQ(contents.count(h.folder.read("Herodb")), 1u) << "round " << round;
    }
}

}  // namespace
}  // namespace orv::player
