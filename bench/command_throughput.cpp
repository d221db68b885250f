// Commands a remote call carries out per second when the caller stacks them
// with ";": first moves, looks and the status screen; then fights, walking
// onto a row of monsters and attacking each until it falls, with a trip down
// into the dungeon and back that brings the monsters back.

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"

namespace {

using namespace orv;

constexpr int commands = 10000;
const std::string prompt = "Command <?CEFHLMQSTV> ";

struct Scenario {
    const char* name;
    std::vector<std::string> cycle;  // replies; each entry ends at a command prompt
};

// Sends the cycle until `commands` prompts came back; returns false if the
// door stopped answering.
bool measure(const Scenario& scenario, const test::TempFolder& folder) {
    test::DoorProcess door(ORVDOOR_PATH, folder.path(), {"1"});
    bench::reach_prompt(door);

    // Stacked replies fill lines of at most 255 characters, the longest reply.
    std::string to_send, line;
    for (int n = 0; n < commands; ++n) {
        const std::string& next = scenario.cycle[static_cast<std::size_t>(n) % scenario.cycle.size()];
        if (!line.empty() && line.size() + 1 + next.size() > 255) {
            to_send += line + '\r';
            line.clear();
        }
        line += (line.empty() ? "" : ";") + next;
    }
    to_send += line + '\r';
    double cpu_before = bench::cpu_seconds(door.pid()), start = bench::now_seconds();
    std::size_t sent = 0;
    int prompts = 0;
    std::string tail, everything;
    while (prompts < commands) {
        pollfd waits[1] = {{door.line(), static_cast<short>(POLLIN | (sent < to_send.size() ? POLLOUT : 0)), 0}};
        if (::poll(waits, 1, 10000) <= 0) break;
        if ((waits[0].revents & POLLOUT) && sent < to_send.size()) {
            ssize_t put =
                ::write(door.line(), to_send.data() + sent, std::min<std::size_t>(256, to_send.size() - sent));
            if (put > 0) sent += static_cast<std::size_t>(put);
        }
        if ((waits[0].revents & POLLIN) && !bench::read_prompts(door.line(), prompt, tail, prompts, &everything)) break;
    }
    double wall = bench::now_seconds() - start, cpu = bench::cpu_seconds(door.pid()) - cpu_before;
    // What was really run: a reply holds at most 255 characters, and a move
    // the day's turns refuse is no walk.
    const auto lines = std::count(to_send.begin(), to_send.end(), '\r');
    std::size_t refused = 0;
    const std::string refusal = "Thou hast travelled far enough this day.";
    for (std::size_t at = 0; (at = everything.find(refusal, at)) != std::string::npos; at += refusal.size()) ++refused;
    std::printf(
        "command throughput, %s: %d commands in %.2f s = %.0f commands/s; CPU %.1f us per command; "
        "peak memory %.1f MB; %.0f commands a line; %zu moves refused\n",
        scenario.name, prompts, wall, prompts / wall, 1e6 * cpu / prompts, bench::peak_kilobytes(door.pid()) / 1024.0,
        static_cast<double>(commands) / static_cast<double>(lines), refused);
    door.hang_up();
    door.wait_exit();
    return prompts >= commands;
}

// A row of five monsters west of the hero, the way down east of him.
void prepare_fights(const test::TempFolder& folder) {
    bench::prepare_folder(folder);
    std::vector<std::tuple<int, int, char>> cells = {{15, 16, 'D'}};
    for (int column = 10; column <= 14; ++column) cells.emplace_back(15, column, 'M');
    folder.write("map.dat", test::map_with(cells));
    folder.write("dun1.dat", test::map_with({{15, 15, ' '}, {15, 16, 'e'}}, ':'));
    auto hero = test::character("BENCH", "JOHN SMITH", 15, 15);
    hero.food = hero.water = hero.hit_points = hero.constitution = 30000;
    hero.strength = hero.dexterity = 30000;
    hero.turns = 32767;
    hero.last_date = bench::today_text();
    folder.write("Herodb", test::roster_bytes({{1, hero}}));
}

}  // namespace

int main() {
    test::TempFolder walking, fighting;
    bench::prepare_folder(walking);
    prepare_fights(fighting);
    Scenario walk{"walking", {"8", "2", "4", "6", "l", "s", "6", "4"}};
    Scenario fight{"fighting", {"4;a", "4;a", "4;a", "4;a", "4;a", "6", "6", "6", "6", "6", "6;y", "4", "6;y", "4"}};
    bool complete = measure(walk, walking) && measure(fight, fighting);
    std::printf("(targets: at least 10000 commands/s on one core, peak memory under 10 MB)\n");
    return complete ? 0 : 1;
}
