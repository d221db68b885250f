// A door's entry on a board whose chronicle holds a busy month (30 days of
// events of other characters, filled to near its 2 MiB bound) against the
// same entry with an empty chronicle: the time and the peak memory of the
// door from its start to the first command prompt, as ratios in one run.
// The caller has nothing to be told: what is measured is the look for it.

#include <cstdio>
#include <string>

#include "bench/bench_support.hpp"
#include "player/chronicle.hpp"

namespace {

using namespace orv;

constexpr int repeats = 9;

// Thirty days up to today, the same number of events each, of ten
// characters and their owners with long names, none the hero's.
std::string busy_month() {
    const std::string today = bench::today_text();  // MM-DD-YYYY
    const long long day = player::day_of_date(today.substr(6, 4) + "-" + today.substr(0, 2) + "-" + today.substr(3, 2));
    player::Event e;
    e.time = "12:00";
    e.kind = player::Happening::tribute_taken;
    e.object = {4, "A NOBLE OF THE REALM", "A CALLER WHO IS AWAY"};
    e.amount = 1000;
    e.subject = {5, "A KNIGHT CALLED NUMBER 0", "THE CALLER WHO PLAYS NUMBER 0"};
    e.date = player::date_of_day(day);
    const std::size_t line = player::event_line(e).size() + 1;
    const std::size_t per_day = (player::chronicle_bytes_kept - 64 * 1024) / line / 30;
    std::string text;
    for (int back = 29; back >= 0; --back)
        for (std::size_t n = 0; n < per_day; ++n) {
            e.date = player::date_of_day(day - back);
            e.subject = {5, "A KNIGHT CALLED NUMBER " + std::to_string(n % 10),
                         "THE CALLER WHO PLAYS NUMBER " + std::to_string(n % 10)};
            text += player::event_line(e) + "\n";
        }
    return text;
}

}  // namespace

int main() {
    test::TempFolder quiet, busy;
    bench::prepare_folder(quiet);
    bench::prepare_folder(busy);
    quiet.write("chronicle", "");
    const std::string month = busy_month();
    busy.write("chronicle", month);
    const auto e = bench::compare_entries(quiet, busy, repeats);
    std::printf(
        "chronicle entry: a busy month's chronicle (%.2f MB) against an empty one, median of %d: from start to the "
        "first prompt %.1f against %.1f ms (%.2fx), peak memory %.1f against %.1f MB (%.2fx)\n",
        static_cast<double>(month.size()) / (1 << 20), repeats, 1000 * e.second_wall, 1000 * e.first_wall,
        e.second_wall / e.first_wall, e.second_peak / 1024, e.first_peak / 1024, e.second_peak / e.first_peak);
}
