// CPU the door uses while a caller sits at a prompt for ten seconds, on a
// pseudo-terminal line and on a telnet socket handed over by DOOR32.SYS.

#include <chrono>
#include <cstdio>
#include <thread>

#include "bench/bench_support.hpp"

namespace {

using namespace orv;

template <typename Door>
void measure(const char* name, Door& door) {
    bench::reach_prompt(door);
    double cpu_before = bench::cpu_seconds(door.pid()), wall_before = bench::now_seconds();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    double cpu = bench::cpu_seconds(door.pid()) - cpu_before, wall = bench::now_seconds() - wall_before;
    std::printf("idle CPU at a prompt on %s: %.3f%% of one core over %.1f s (target at most 0.1%%)\n", name,
                100 * cpu / wall, wall);
    door.hang_up();
    door.wait_exit();
}

}  // namespace

int main() {
    test::TempFolder folder, socket_folder;
    bench::prepare_folder(folder);
    test::DoorProcess door(ORVDOOR_PATH, folder.path(), {"1"});
    measure("a pseudo-terminal line", door);

    bench::prepare_socket_folder(socket_folder);
    test::SocketDoorProcess telnet(ORVDOOR_PATH, socket_folder.path());
    measure("a telnet socket", telnet);
}
