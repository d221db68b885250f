// Commands a remote call carries out per second while the sysop watches it:
// the door on a caller's line (a pseudo-terminal it opens as COM1) with its
// own terminal, a tmux pane of 80 by 25, as the mirror; the caller stacks
// walking commands with ";". Against the same call with no terminal at the
// door, in the same run.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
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
const std::vector<std::string> cycle = {"8", "2", "4", "6", "l", "s", "6", "4"};

std::string stacked_lines() {
    std::string to_send, line;
    for (int n = 0; n < commands; ++n) {
        const std::string& next = cycle[static_cast<std::size_t>(n) % cycle.size()];
        if (!line.empty() && line.size() + 1 + next.size() > 255) {
            to_send += line + '\r';
            line.clear();
        }
        if (!line.empty()) line += ';';
        line += next;
    }
    return to_send + line + '\r';
}

// Writes the commands and counts the prompts that come back on `line`;
// the seconds it took, or a negative number when the door stopped.
double run_commands(int line, pid_t door) {
    const std::string to_send = stacked_lines();
    std::size_t sent = 0;
    int prompts = 0;
    std::string tail;
    const double start = bench::now_seconds(), cpu = bench::cpu_seconds(door);
    while (prompts < commands) {
        pollfd waits[1] = {{line, static_cast<short>(POLLIN | (sent < to_send.size() ? POLLOUT : 0)), 0}};
        if (::poll(waits, 1, 10000) <= 0) return -1;
        if ((waits[0].revents & POLLOUT) && sent < to_send.size()) {
            ssize_t put = ::write(line, to_send.data() + sent, std::min<std::size_t>(256, to_send.size() - sent));
            if (put > 0) sent += static_cast<std::size_t>(put);
        }
        if ((waits[0].revents & POLLIN) && !bench::read_prompts(line, prompt, tail, prompts)) return -1;
    }
    const double wall = bench::now_seconds() - start;
    std::printf("  %d commands in %.2f s, %.1f us of the door's CPU each\n", prompts, wall,
                1e6 * (bench::cpu_seconds(door) - cpu) / prompts);
    return wall;
}

// Reads the caller's line until `text` has come; false after ten seconds.
bool read_until(int line, const std::string& text) {
    std::string got;
    char buffer[4096];
    for (int tries = 0; tries < 400 && got.find(text) == std::string::npos; ++tries) {
        pollfd ready{line, POLLIN, 0};
        if (::poll(&ready, 1, 25) <= 0) continue;
        ssize_t n = ::read(line, buffer, sizeof buffer);
        if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
    }
    return got.find(text) != std::string::npos;
}

}  // namespace

int main() {
    if (std::system("command -v tmux >/dev/null") != 0) {
        std::printf("mirror throughput: tmux is not installed\n");
        return 0;
    }
    test::TempFolder watched, plain;
    bench::prepare_folder(watched);
    bench::prepare_folder(plain);

    // Without a terminal at the door: the reference.
    std::printf("mirror throughput, no terminal at the door:\n");
    test::DoorProcess alone(ORVDOOR_PATH, plain.path(), {"1"});
    bench::reach_prompt(alone);
    const double without = run_commands(alone.line(), alone.pid());
    alone.hang_up();
    alone.wait_exit();

    // The caller's line, which the door opens as COM1, and the door in a
    // tmux pane of its own.
    int caller = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (caller < 0 || ::grantpt(caller) != 0 || ::unlockpt(caller) != 0) return 1;
    const std::string device = ::ptsname(caller);
    const int keep_open = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    const std::string tmux = "tmux -L orvbench" + std::to_string(::getpid()) + " -f /dev/null";
    std::system((tmux + " new-session -d -x 80 -y 25 -s door 'cd " + watched.path() + " && ORVDOOR_COM1=" + device +
                 " exec " ORVDOOR_PATH " 2'")
                    .c_str());
    FILE* pid_of = ::popen((tmux + " display -p -t door '#{pane_pid}'").c_str(), "r");
    int pane = 0;
    if (!pid_of || std::fscanf(pid_of, "%d", &pane) != 1) pane = 0;
    if (pid_of) ::pclose(pid_of);
    std::printf("mirror throughput, the sysop's terminal at the door:\n");
    double with = -1;
    if (read_until(caller, "Do you want color graphics? <Y/N>") && ::write(caller, "n\r", 2) == 2 &&
        read_until(caller, prompt))
        with = run_commands(caller, static_cast<pid_t>(pane));
    std::system((tmux + " kill-server 2>/dev/null").c_str());
    ::close(keep_open);
    ::close(caller);
    if (without <= 0 || with <= 0) {
        std::printf("mirror throughput: the door stopped answering\n");
        return 1;
    }
    std::printf(
        "mirror throughput: %.0f commands/s with the sysop's terminal, %.0f without (%.2fx the time) "
        "(goal: at least 10000 commands/s with it)\n",
        commands / with, commands / without, with / without);
    return 0;
}
