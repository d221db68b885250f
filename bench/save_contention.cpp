// Twenty processes saving a hundred times each on one player file.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <vector>

#include "bench/bench_support.hpp"
#include "platform/file_lock.hpp"
#include "platform/files.hpp"
#include "player/roster.hpp"
#include "player/other_characters.hpp"
#include "player/player_call.hpp"
#include "player/roster_merge.hpp"

namespace {

using namespace orv;

// What a save does, with the wait for the lock and the time it is held
// timed on their own.
void saves(const std::string& path, int slot, int count, int most_pause_ms, const std::string& waits_path) {
    std::vector<double> waits, holds;
    std::srand(static_cast<unsigned>(::getpid()));
    for (int n = 0; n < count; ++n) {
        if (most_pause_ms > 0) ::usleep(static_cast<useconds_t>(std::rand() % (most_pause_ms * 1000)));
        auto as_loaded = player::read_roster_file(path).slots;
        auto mine = as_loaded;
        mine[static_cast<std::size_t>(slot)].gold =
            static_cast<std::int16_t>(mine[static_cast<std::size_t>(slot)].gold + 1);
        platform::remove_leftover_temporaries(path);  // as a save does, before its lock
        double asked = bench::now_seconds();
        auto lock = std::make_unique<platform::FileLock>(player::roster_lock_path(path));
        double held = bench::now_seconds();
        waits.push_back(held - asked);
        auto file = player::read_roster_file(path);
        auto merged = player::merge_roster(as_loaded, mine, file.slots, slot);
        player::write_roster_file(path, merged.roster);
        lock.reset();
        holds.push_back(bench::now_seconds() - held);
        platform::sync_folder_of(path);
    }
    std::ofstream out(waits_path);
    for (std::size_t n = 0; n < waits.size(); ++n) out << waits[n] << " " << holds[n] << "\n";
}

bool scenario(const char* name, int most_pause_ms) {
    constexpr int processes = 20, each = 100;
    test::TempFolder folder;
    test::prepare_remote_folder(bench::installation, folder.path());
    const std::string path = folder.file("Herodb");
    double start = bench::now_seconds();
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        pid_t child = ::fork();
        if (child == 0) {
            saves(path, 1 + p % 10, each, most_pause_ms, folder.file("waits" + std::to_string(p)));
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) ::waitpid(child, nullptr, 0);
    double wall = bench::now_seconds() - start;
    std::vector<double> waits, holds;
    for (int p = 0; p < processes; ++p) {
        std::ifstream in(folder.file("waits" + std::to_string(p)));
        for (double wait, hold; in >> wait >> hold;) {
            waits.push_back(wait);
            holds.push_back(hold);
        }
    }
    std::sort(waits.begin(), waits.end());
    std::sort(holds.begin(), holds.end());
    auto roster = player::read_roster_file(path).slots;
    int gold = 0;
    for (int r = 1; r <= 10; ++r) gold += roster[static_cast<std::size_t>(r)].gold;
    std::printf(
        "save contention, %s: %d saves by %d processes in %.2f s = %.0f saves/s; lock wait p50 %.2f ms, p99 %.2f ms; "
        "lock held p50 %.2f ms, p99 %.2f ms\n",
        name, processes * each, processes, wall, processes * each / wall, 1000 * waits[waits.size() / 2],
        1000 * waits[waits.size() * 99 / 100], 1000 * holds[holds.size() / 2], 1000 * holds[holds.size() * 99 / 100]);
    std::printf("(every save kept: %s)\n", gold == processes * each ? "yes" : "NO");
    return gold == processes * each;
}

// A node's calls that meet another node's character and pay him tribute
// (his side written under the save lock at once), then save: the time each
// write takes, its wait for the lock included.
void meetings(const std::string& folder, int slot, int count, const std::string& times_path) {
    std::vector<double> times;
    test::ScriptedDevices devices;
    test::SettableClock clock;
    test::ReplayDice dice;
    for (int n = 0; n < count; ++n) {
        player::PlayerCall call(devices, clock, dice, folder, {});
        call.console = devices.open_console();
        call.line = devices.open_line("COM1", 2400, false);
        player::load_roster(call);
        call.slot = slot;
        int other = 1 + (slot + n) % 10;
        if (other != slot) {
            player::read_other_characters(call);
            if (auto hold = player::hold_character(call, other)) {
                const auto as_read = call.roster[static_cast<std::size_t>(other)];
                call.player().gold = static_cast<std::int16_t>(call.player().gold - 1);
                call.roster[static_cast<std::size_t>(other)].gold = static_cast<std::int16_t>(as_read.gold + 1);
                double start = bench::now_seconds();
                player::save_meeting(call, other, as_read);
                times.push_back(bench::now_seconds() - start);
            }
        }
        call.player().turns = static_cast<std::int16_t>(n);
        double start = bench::now_seconds();
        player::save_roster(call);
        times.push_back(bench::now_seconds() - start);
    }
    std::ofstream out(times_path);
    for (double time : times) out << time << "\n";
}

bool meeting_scenario(int processes) {
    constexpr int each = 50;
    test::TempFolder folder;
    test::prepare_remote_folder(bench::installation, folder.path());
    std::vector<std::pair<int, player::PlayerState>> players;
    for (int r = 1; r <= 10; ++r) {
        auto p = test::character("NODE" + std::to_string(r), "OWNER" + std::to_string(r), 10, 10);
        p.gold = 10000;
        players.push_back({r, p});
    }
    folder.write("Herodb", test::roster_bytes(players));
    double start = bench::now_seconds();
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        pid_t child = ::fork();
        if (child == 0) {
            meetings(folder.path(), 1 + p % 10, each, folder.file("times" + std::to_string(p)));
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) ::waitpid(child, nullptr, 0);
    double wall = bench::now_seconds() - start;
    std::vector<double> times;
    for (int p = 0; p < processes; ++p) {
        std::ifstream in(folder.file("times" + std::to_string(p)));
        for (double time; in >> time;) times.push_back(time);
    }
    std::sort(times.begin(), times.end());
    auto roster = player::read_roster_file(folder.file("Herodb")).slots;
    long gold = 0;
    for (int r = 1; r <= 10; ++r) gold += roster[static_cast<std::size_t>(r)].gold;
    std::printf(
        "save contention, %d nodes meeting and saving: %zu writes in %.2f s; each write, its wait included, "
        "p50 %.2f ms, p99 %.2f ms\n",
        processes, times.size(), wall, 1000 * times[times.size() / 2], 1000 * times[times.size() * 99 / 100]);
    std::printf("(no gold made or lost: %s)\n", gold == 100000 ? "yes" : "NO");
    return gold == 100000;
}

}  // namespace

int main() {
    bool kept = scenario("back to back", 0);
    kept = scenario("0 to 100 ms apart", 100) && kept;
    kept = meeting_scenario(10) && kept;
    kept = meeting_scenario(20) && kept;
    return kept ? 0 : 1;
}
