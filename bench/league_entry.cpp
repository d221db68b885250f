// A door's entry on a board in a league at a season's end (a journal of
// 20,000 claims, a state of 100 realms and their claims) against the same
// entry on a board without a league: the time and the peak memory of the
// door from its start to the first command prompt, each as a ratio of the
// board without, in the same run.

#include <cstdio>

#include "bench/bench_support.hpp"
#include "bench/league_fixture.hpp"

namespace {

using namespace orv;

constexpr int repeats = 9;

}  // namespace

int main() {
    test::TempFolder plain, member;
    bench::prepare_folder(plain);
    bench::prepare_folder(member);
    bench::add_league(member);
    const auto e = bench::compare_entries(plain, member, repeats);
    std::printf(
        "league entry: a season's league (20,000 claims, 100 realms) against none, median of %d: from start "
        "to the first prompt %.1f against %.1f ms (%.2fx), peak memory %.1f against %.1f MB (%.2fx) "
        "(goal: at most 1.2x each)\n",
        repeats, 1000 * e.second_wall, 1000 * e.first_wall, e.second_wall / e.first_wall, e.second_peak / 1024,
        e.first_peak / 1024, e.second_peak / e.first_peak);
}
