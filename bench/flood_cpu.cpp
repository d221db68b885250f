// The door's CPU time for a caller who floods a reply with 2 MB of typing on
// a telnet socket: every byte is echoed, 255 are kept.

#include <cstdio>
#include <thread>

#include "bench/bench_support.hpp"

int main() {
    using namespace orv;
    constexpr std::size_t flood = 2 << 20;
    test::TempFolder folder;
    bench::prepare_socket_folder(folder);
    test::SocketDoorProcess door(ORVDOOR_PATH, folder.path());
    bench::reach_prompt(door);
    double before = bench::cpu_seconds(door.pid());
    std::thread typist([&] { door.send(std::string(flood, 'x') + "\r"); });
    door.read_until("x\r\n");  // the echo's end: the reply was taken whole
    typist.join();
    double cost = bench::cpu_seconds(door.pid()) - before;
    std::printf("flood of %zu typed bytes on a telnet socket: %.3f s of the door's CPU (target under 0.5 s)\n", flood,
                cost);
    door.hang_up();
    door.wait_exit();
}
