// A door's entry on a board in a league at a season's end (a journal of
// 20,000 claims, a state of 100 realms and their claims) against the same
// entry on a board without a league: the time and the peak memory of the
// door from its start to the first command prompt, each as a ratio of the
// board without, in the same run.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "league/journal.hpp"
#include "league/league_state.hpp"
#include "league/member_list.hpp"
#include "league/snapshot.hpp"

namespace {

using namespace orv;

constexpr int repeats = 9;
const std::string fake_signature = "signature " + std::string(128, '0') + "\n";

league::Claim claim_of(std::uint64_t number, int day) {
    char date[16];
    std::snprintf(date, sizeof date, "%02d-%02d-2026", day / 28 % 12 + 1, day % 28 + 1);
    return {number,
            "S1",
            date,
            "102." + std::to_string(number % 10 + 1) + ".1",
            "KNIGHT",
            "102",
            "101.1.1",
            "BENCH",
            league::Outcome::tribute_taken,
            5,
            10,
            {}};
}

// The league folder of a board at a season's end.
void add_league(const test::TempFolder& folder) {
    std::filesystem::create_directories(folder.file("league"));
    league::MemberList list{"Bench League", "S1", "101", 1, {}, {}, {}};
    for (int i = 0; i < 100; ++i)
        list.boards.push_back(
            {std::to_string(101 + i), "2:5020/" + std::to_string(101 + i), "Board", std::string(64, 'a'), true});
    league::LeagueState s;
    s.board = "101";
    s.coordinator_key = std::string(64, 'a');
    s.members = league::member_list_text(list) + fake_signature;
    for (int i = 1; i < 100; ++i) {
        league::Snapshot realm;
        realm.league = list.league;
        realm.season = list.season;
        realm.origin = std::to_string(101 + i);
        realm.made = "2026-12-21T12:00:00Z";
        realm.sequence = 1;
        for (int slot = 1; slot <= 10; ++slot) {
            league::RealmCharacter c;
            c.id = realm.origin + "." + std::to_string(slot) + ".1";
            c.name = "KNIGHT" + std::to_string(slot);
            c.level = 1;
            c.strength = c.dexterity = c.constitution = 20;
            c.hit_points = 20;
            realm.characters.push_back(c);
        }
        s.realms[realm.origin] = league::snapshot_text(realm) + fake_signature;
    }
    std::vector<league::Claim> journal;
    for (std::uint64_t n = 1; n <= 20000; ++n) {
        journal.push_back(claim_of(n, static_cast<int>(n / 10)));
        s.claims["102"][n] = claim_of(n, static_cast<int>(n / 10));
    }
    folder.write("league/state", league::state_text(s));
    folder.write("league/journal", league::journal_text(journal));
}

struct Entry {
    double wall;
    long peak;
};

// From the door's start to its first command prompt.
Entry enter(const test::TempFolder& folder) {
    const double start = bench::now_seconds();
    test::DoorProcess door(ORVDOOR_PATH, folder.path(), {"1"});
    bench::reach_prompt(door);
    Entry e{bench::now_seconds() - start, bench::peak_kilobytes(door.pid())};
    door.hang_up();
    door.wait_exit();
    return e;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    test::TempFolder plain, member;
    bench::prepare_folder(plain);
    bench::prepare_folder(member);
    add_league(member);
    std::vector<double> plain_cpu, member_cpu, plain_peak, member_peak;
    for (int n = 0; n < repeats; ++n) {
        Entry a = enter(plain), b = enter(member);
        plain_cpu.push_back(a.wall);
        member_cpu.push_back(b.wall);
        plain_peak.push_back(static_cast<double>(a.peak));
        member_peak.push_back(static_cast<double>(b.peak));
    }
    const double cpu_ratio = median(member_cpu) / median(plain_cpu);
    const double peak_ratio = median(member_peak) / median(plain_peak);
    std::printf(
        "league entry: a season's league (20,000 claims, 100 realms) against none, median of %d: from start "
        "to the first prompt %.1f against %.1f ms (%.2fx), peak memory %.1f against %.1f MB (%.2fx) "
        "(goal: at most 1.2x each)\n",
        repeats, 1000 * median(member_cpu), 1000 * median(plain_cpu), cpu_ratio, median(member_peak) / 1024,
        median(plain_peak) / 1024, peak_ratio);
}
