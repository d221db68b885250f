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
    std::vector<double> plain_cpu, member_cpu, plain_peak, member_peak;
    for (int n = 0; n < repeats; ++n) {
        bench::Entry a = bench::enter(plain), b = bench::enter(member);
        plain_cpu.push_back(a.wall);
        member_cpu.push_back(b.wall);
        plain_peak.push_back(static_cast<double>(a.peak));
        member_peak.push_back(static_cast<double>(b.peak));
    }
    const double cpu_ratio = bench::median(member_cpu) / bench::median(plain_cpu);
    const double peak_ratio = bench::median(member_peak) / bench::median(plain_peak);
    std::printf(
        "league entry: a season's league (20,000 claims, 100 realms) against none, median of %d: from start "
        "to the first prompt %.1f against %.1f ms (%.2fx), peak memory %.1f against %.1f MB (%.2fx) "
        "(goal: at most 1.2x each)\n",
        repeats, 1000 * bench::median(member_cpu), 1000 * bench::median(plain_cpu), cpu_ratio,
        bench::median(member_peak) / 1024, bench::median(plain_peak) / 1024, peak_ratio);
}
