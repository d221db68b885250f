// The system calls a remote call makes for each command when the caller
// stacks walking commands (moves, looks, the status screen) with ";",
// counted by strace attached to the door once it is at the prompt.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.hpp"

namespace {

using namespace orv;

const std::string prompt = "Command <?CEFHLMQSTV> ";

// The calls of each kind from strace -c's table, and the total.
std::map<std::string, long> counted(const std::string& path) {
    std::map<std::string, long> calls;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;) fields.push_back(word);
        if (fields.size() < 5 || fields[0].find('.') == std::string::npos) continue;
        try {
            calls[fields.back()] = std::stol(fields[3]);
        } catch (const std::exception&) {}
    }
    return calls;
}

// Counts the calls for `count` walking commands, stacked with ";" in lines
// of at most 255 characters, or typed one a line, each after the prompt of
// the last, as a caller at the keyboard does.
bool measure(bool stacked, int count) {
    test::TempFolder folder;
    bench::prepare_folder(folder);
    test::DoorProcess door(ORVDOOR_PATH, folder.path(), {"1"});
    bench::reach_prompt(door);

    const std::string counts = folder.file("strace.txt");
    pid_t tracer = ::fork();
    if (tracer == 0) {
        std::string pid = std::to_string(door.pid());
        ::execlp("strace", "strace", "-c", "-q", "-p", pid.c_str(), "-o", counts.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // attached

    const char* cycle[] = {"8", "2", "4", "6", "l", "s", "6", "4"};
    std::vector<std::string> lines;
    std::string line;
    for (int n = 0; n < count; ++n) {
        std::string next = cycle[n % 8];
        if (!line.empty() && (!stacked || line.size() + 1 + next.size() > 255)) {
            lines.push_back(line + '\r');
            line.clear();
        }
        line += (line.empty() ? "" : ";") + next;
    }
    lines.push_back(line + '\r');
    int prompts = 0;
    std::string tail;
    for (std::size_t next = 0; prompts < count;) {
        // Stacked lines go as fast as the line takes them; typed ones wait for the prompt.
        bool may_send = next < lines.size() && (stacked || prompts >= static_cast<int>(next));
        pollfd waits[1] = {{door.line(), static_cast<short>(POLLIN | (may_send ? POLLOUT : 0)), 0}};
        if (::poll(waits, 1, 20000) <= 0) break;
        if ((waits[0].revents & POLLOUT) && may_send &&
            ::write(door.line(), lines[next].data(), lines[next].size()) > 0)
            ++next;
        if ((waits[0].revents & POLLIN) && !bench::read_prompts(door.line(), prompt, tail, prompts)) break;
    }
    ::kill(tracer, SIGINT);
    ::waitpid(tracer, nullptr, 0);
    auto calls = counted(counts);
    if (std::getenv("ORV_BENCH_SHOW")) std::system(("cat '" + counts + "'").c_str());
    std::printf(
        "system calls per walking command, %s: %.2f (writes %.2f, polls %.2f, ppolls %.2f, reads %.2f) over %d\n",
        stacked ? "stacked" : "typed one a line", static_cast<double>(calls["total"]) / prompts,
        static_cast<double>(calls["write"]) / prompts, static_cast<double>(calls["poll"]) / prompts,
        static_cast<double>(calls["ppoll"]) / prompts, static_cast<double>(calls["read"]) / prompts, prompts);
    door.hang_up();
    door.wait_exit();
    return prompts >= count;
}

}  // namespace

int main() {
    if (std::system("command -v strace >/dev/null") != 0) {
        std::printf("system calls per command: strace is not installed\n");
        return 0;
    }
    bool complete = measure(true, 2000) && measure(false, 200);
    std::printf("(target: at most 8 for a stacked walking command)\n");
    return complete ? 0 : 1;
}
