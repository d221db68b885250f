// Time from a byte written to the line until its echo comes back, on a
// pseudo-terminal line and on a telnet socket handed over by DOOR32.SYS.

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bench_support.hpp"

namespace {

using namespace orv;

template <typename Door>
void measure(const char* name, Door& door) {
    constexpr int keys = 1000;
    std::vector<double> latencies;
    for (int n = 0; n < keys; ++n) {
        // Past 255 characters a reply keeps echoing what it drops, so one reply serves.
        double start = bench::now_seconds();
        door.send("x");
        char echo = 0;
        pollfd wait{door.line(), POLLIN, 0};
        while (echo != 'x' && ::poll(&wait, 1, 5000) > 0)
            if (::read(door.line(), &echo, 1) != 1) break;
        latencies.push_back(bench::now_seconds() - start);
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("echo latency on %s over %d keys: p50 %.3f ms, p99 %.3f ms, max %.3f ms (target p99 under 1 ms)\n",
                name, keys, 1000 * latencies[keys / 2], 1000 * latencies[keys * 99 / 100], 1000 * latencies.back());
    door.hang_up();
    door.wait_exit();
}

}  // namespace

int main() {
    test::TempFolder folder, socket_folder;
    bench::prepare_folder(folder);
    test::DoorProcess door(ORVDOOR_PATH, folder.path(), {"1"});
    bench::reach_prompt(door);
    measure("a pseudo-terminal line", door);

    bench::prepare_socket_folder(socket_folder);
    test::SocketDoorProcess telnet(ORVDOOR_PATH, socket_folder.path());
    bench::reach_prompt(telnet);
    measure("a telnet socket", telnet);
}
