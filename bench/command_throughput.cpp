// Commands a remote call carries out per second when the caller stacks them
// with ";": moves, looks and the status screen.

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/bench_support.hpp"

int main() {
    using namespace orv;
    constexpr int commands = 10000;
    const std::string prompt = "Command <?CEFHLMQSTV> ";
    const std::string cycle[] = {"8", "2", "4", "6", "l", "s", "6", "4"};
    test::TempFolder folder;
    bench::prepare_folder(folder);
    test::DoorProcess door(ORVDOOR_PATH, folder.path(), {"1"});
    bench::reach_prompt(door);

    std::string to_send;
    for (int n = 0, in_line = 0; n < commands; ++n) {
        to_send += cycle[n % 8];
        if (++in_line == 127 || n == commands - 1) {
            to_send += '\r';
            in_line = 0;
        } else {
            to_send += ';';
        }
    }
    double cpu_before = bench::cpu_seconds(door.pid()), start = bench::now_seconds();
    std::size_t sent = 0;
    int prompts = 0;
    std::string tail;
    char buffer[65536];
    while (prompts < commands) {
        pollfd waits[1] = {{door.line(), static_cast<short>(POLLIN | (sent < to_send.size() ? POLLOUT : 0)), 0}};
        if (::poll(waits, 1, 10000) <= 0) break;
        if ((waits[0].revents & POLLOUT) && sent < to_send.size()) {
            ssize_t put = ::write(door.line(), to_send.data() + sent, std::min<std::size_t>(256, to_send.size() - sent));
            if (put > 0) sent += static_cast<std::size_t>(put);
        }
        if (waits[0].revents & POLLIN) {
            ssize_t got = ::read(door.line(), buffer, sizeof buffer);
            if (got <= 0) break;
            tail += std::string(buffer, static_cast<std::size_t>(got));
            for (std::size_t at = 0; (at = tail.find(prompt, at)) != std::string::npos; at += prompt.size()) ++prompts;
            tail = tail.substr(tail.size() > prompt.size() ? tail.size() - prompt.size() + 1 : 0);
        }
    }
    double wall = bench::now_seconds() - start, cpu = bench::cpu_seconds(door.pid()) - cpu_before;
    std::printf("command throughput: %d commands in %.2f s = %.0f commands/s; CPU %.1f us per command; peak memory %.1f MB\n",
                prompts, wall, prompts / wall, 1e6 * cpu / prompts, bench::peak_kilobytes(door.pid()) / 1024.0);
    std::printf("(targets: at least 10000 commands/s on one core, peak memory under 10 MB)\n");
    door.hang_up();
    door.wait_exit();
    return prompts == commands ? 0 : 1;
}
