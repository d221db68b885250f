#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/door_process.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/socket_door.hpp"

namespace orv::bench {

inline const test::Installation installation{ROSTERINIT_PATH, SAMPLE_DATA};

inline double cpu_seconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double user = 0, system = 0;
    for (int n = 3; fields >> field; ++n) {
        if (n == 14) user = std::stod(field);
        if (n == 15) {
            system = std::stod(field);
            break;
        }
    }
    return (user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

inline long peak_kilobytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// A folder for a remote call whose caller has a well-fed character at the
// start of the sample world, so that any number of moves keeps it alive.
// Today as the door dates an entry, "mm-dd-yyyy".
inline std::string today_text() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%m-%d-%Y", &local);
    return text;
}

// A hero who can walk the whole run: he entered today already, so his
// turns are not the day's fifty, and he has turns, food and water for every
// move.
inline void prepare_folder(const test::TempFolder& folder) {
    test::prepare_remote_folder(installation, folder.path());
    auto hero = test::character("BENCH", "JOHN SMITH", 15, 15);
    hero.food = hero.water = hero.hit_points = hero.constitution = 30000;
    hero.turns = 32767;
    hero.last_date = today_text();
    folder.write("Herodb", test::roster_bytes({{1, hero}}));
}

// The same folder for a caller on a telnet socket named by DOOR32.SYS.
inline void prepare_socket_folder(const test::TempFolder& folder) {
    prepare_folder(folder);
    folder.write("DOOR32.SYS", test::door32_for_socket("JOHN SMITH"));
}

template <typename Door>
void reach_prompt(Door& door) {
    door.read_until("Do you want color graphics? <Y/N>");
    door.send("n\r");
    door.read_until("Command <?CEFHLMQSTV> ");
}

// Reads what the door sent and counts the prompts in it, `tail` keeping
// the end of the last read so a prompt split between reads still counts;
// false when the line has closed.
inline bool read_prompts(int line, const std::string& prompt, std::string& tail, int& prompts,
                         std::string* everything = nullptr) {
    char buffer[65536];
    ssize_t got = ::read(line, buffer, sizeof buffer);
    if (got <= 0) return false;
    if (everything) everything->append(buffer, static_cast<std::size_t>(got));
    tail += std::string(buffer, static_cast<std::size_t>(got));
    for (std::size_t at = 0; (at = tail.find(prompt, at)) != std::string::npos; at += prompt.size()) ++prompts;
    tail = tail.substr(tail.size() > prompt.size() ? tail.size() - prompt.size() + 1 : 0);
    return true;
}

// The middle of a run's repeats.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double now_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A door's entry: from its start to its first command prompt, and the
// door's peak memory by then.
struct Entry {
    double wall;
    long peak;
};

inline Entry enter(const test::TempFolder& folder) {
    const double start = now_seconds();
    test::DoorProcess door(ORVDOOR_PATH, folder.path(), {"1"});
    reach_prompt(door);
    Entry e{now_seconds() - start, peak_kilobytes(door.pid())};
    door.hang_up();
    door.wait_exit();
    return e;
}

// Entries into two folders, taken by turns: the medians of each one's time
// and peak memory.
struct EntriesCompared {
    double first_wall, second_wall, first_peak, second_peak;
};

inline EntriesCompared compare_entries(const test::TempFolder& first, const test::TempFolder& second, int repeats) {
    std::vector<double> first_wall, second_wall, first_peak, second_peak;
    for (int n = 0; n < repeats; ++n) {
        Entry a = enter(first), b = enter(second);
        first_wall.push_back(a.wall);
        second_wall.push_back(b.wall);
        first_peak.push_back(static_cast<double>(a.peak));
        second_peak.push_back(static_cast<double>(b.peak));
    }
    return {median(first_wall), median(second_wall), median(first_peak), median(second_peak)};
}

}  // namespace orv::bench
