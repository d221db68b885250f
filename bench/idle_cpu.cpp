// CPU the door uses while a caller sits at a prompt for ten seconds.

#include <chrono>
#include <cstdio>
#include <thread>

#include "bench/bench_support.hpp"

int main() {
    using namespace orv;
    test::TempFolder folder;
    bench::prepare_folder(folder);
    test::DoorProcess door(ORVDOOR_PATH, folder.path(), {"1"});
    bench::reach_prompt(door);
    double cpu_before = bench::cpu_seconds(door.pid()), wall_before = bench::now_seconds();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    double cpu = bench::cpu_seconds(door.pid()) - cpu_before, wall = bench::now_seconds() - wall_before;
    std::printf("idle CPU at a prompt: %.3f%% of one core over %.1f s (target at most 0.1%%)\n", 100 * cpu / wall, wall);
    door.hang_up();
    door.wait_exit();
}
