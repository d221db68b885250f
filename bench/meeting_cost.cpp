// A meeting with a champion of another realm against a meeting with a noble
// of the board's own, on a board in a league at a season's end (a journal
// and a state of 20,000 claims, 100 realms): the door's CPU and the time
// from the step onto him to the prompt after the tribute is paid, each
// meeting in a fresh copy of its folder, the two as a ratio in one run.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "bench/league_fixture.hpp"
#include "league/champions.hpp"
#include "league/league_files.hpp"
#include "platform/files.hpp"
#include "world/tiles.hpp"

namespace {

using namespace orv;

constexpr int repeats = 15;

struct Cost {
    double wall, cpu;
};

// The process's time on a CPU, in seconds, to the nanosecond the scheduler
// counts (the tick-counted figures of /proc/PID/stat are too coarse here).
double cpu_of(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    double nanoseconds = 0;
    in >> nanoseconds;
    return nanoseconds / 1e9;
}

// A running board's files were written long before the meeting, and the
// kernel has long since put them on the disk; a copy made just now has not,
// and a flush of the journal would write all of it, not the claim's line.
void put_on_disk(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        ::fsync(fd);
        ::close(fd);
    }
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// From the keys that step onto him and pay to the prompt after "moves aside".
Cost meet(const test::TempFolder& prepared, const std::string& step) {
    test::TempFolder folder;
    std::filesystem::copy(prepared.path(), folder.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    put_on_disk(folder.path());
    test::DoorProcess door(ORVDOOR_PATH, folder.path(), {"1"});
    bench::reach_prompt(door);
    const double cpu = cpu_of(door.pid()), start = bench::now_seconds();
    const std::size_t from = door.received().size();
    door.send(step + "\rp\r");
    door.read_until_after(from, "He smiles and moves aside.");
    door.read_until_after(door.received().rfind("He smiles"), "Command <?CEFHLMQSTV> ");
    Cost c{bench::now_seconds() - start, cpu_of(door.pid()) - cpu};
    door.hang_up();
    door.wait_exit();
    return c;
}

struct Place {
    int row, column;
    const char* step;
};

}  // namespace

int main() {
    test::TempFolder champion_board, noble_board;
    bench::prepare_folder(champion_board);
    bench::add_league(champion_board);
    // The day's first champion, where the door lays him, and open ground
    // beside him for the hero.
    const std::string map = platform::read_prefix(std::string(SAMPLE_DATA) + "/map.dat", 10000);
    auto open = [&](int row, int column) {
        return row >= 1 && row <= 100 && column >= 1 && column <= 100 &&
               map[static_cast<std::size_t>((row - 1) * 100 + column - 1)] == world::open_ground;
    };
    std::string problem;
    auto view = league::read_league(champion_board.path(), problem);
    if (!view) {
        std::fprintf(stderr, "meeting cost: the league is not read: %s\n", problem.c_str());
        return 1;
    }
    const std::string today = bench::today_text();
    auto champions = league::champions_of_day(view->state, today, open, league::met_on(view->claims, today));
    if (champions.empty()) {
        std::fprintf(stderr, "meeting cost: no champion is laid today\n");
        return 1;
    }
    const auto& champion = champions.front();
    const Place around[] = {{champion.row + 1, champion.column, "8"},
                            {champion.row - 1, champion.column, "2"},
                            {champion.row, champion.column - 1, "6"},
                            {champion.row, champion.column + 1, "4"}};
    const Place* hero_at = nullptr;
    for (const auto& p : around)
        if (!hero_at && open(p.row, p.column)) hero_at = &p;
    if (!hero_at) {
        std::fprintf(stderr, "meeting cost: no open ground beside the champion\n");
        return 1;
    }
    auto hero = player::read_roster_file(champion_board.file("Herodb")).slots[1];
    hero.map_y = static_cast<std::int16_t>(hero_at->row);
    hero.map_x = static_cast<std::int16_t>(hero_at->column);
    champion_board.write("Herodb", test::roster_bytes({{1, hero}}));

    // The same board, where a noble of its own stands on that cell: the
    // board's own are met first.
    bench::prepare_folder(noble_board);
    bench::add_league(noble_board);
    auto noble = test::character("NOBLE", "ANOTHER CALLER", champion.row, champion.column);
    noble.fight_flee = 1;
    noble.gold = noble.bank_gold = noble.experience = 1000;
    noble_board.write("Herodb", test::roster_bytes({{1, hero}, {2, noble}}));

    std::vector<double> champion_wall, champion_cpu, noble_wall, noble_cpu;
    for (int n = 0; n < repeats; ++n) {
        Cost a = meet(champion_board, hero_at->step), b = meet(noble_board, hero_at->step);
        champion_wall.push_back(a.wall);
        champion_cpu.push_back(a.cpu);
        noble_wall.push_back(b.wall);
        noble_cpu.push_back(b.cpu);
    }
    std::printf(
        "meeting cost: a champion of another realm against a noble of the board's own, a season's league, "
        "median of %d: from the step to the prompt after the tribute %.2f against %.2f ms (%.2fx), the door's "
        "CPU %.2f against %.2f ms (%.2fx) (goal: at most 2x)\n",
        repeats, 1000 * bench::median(champion_wall), 1000 * bench::median(noble_wall),
        bench::median(champion_wall) / bench::median(noble_wall), 1000 * bench::median(champion_cpu),
        1000 * bench::median(noble_cpu),
        bench::median(noble_cpu) > 0 ? bench::median(champion_cpu) / bench::median(noble_cpu) : 0.0);
}
