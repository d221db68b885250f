#pragma once
// A terminal of its own for a local call: a tmux pane of 80 by 25 (or the
// rows asked for) on a private tmux server, one a name.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/e2e/door_call.hpp"

namespace orv::e2e {

class Terminal {
public:
    explicit Terminal(const std::string& command, int rows = 25, const std::string& name = "")
        : socket_("orvtest" + std::to_string(::getpid()) + name) {
        run_command(tmux() + " new-session -d -x 80 -y " + std::to_string(rows) + " -s door '" + command + "'");
    }
    ~Terminal() { run_command(tmux() + " kill-server 2>/dev/null"); }
    std::string screen() const {
        std::string text;
        FILE* pipe = ::popen((tmux() + " capture-pane -p -t door").c_str(), "r");
        char buffer[512];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
        if (pipe) ::pclose(pipe);
        return text;
    }
    // Waits until the screen shows `text`; false after a generous limit.
    bool shows(const std::string& text) const {
        for (int tries = 0; tries < 200; ++tries) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void keys(const std::string& keys) const { run_command(tmux() + " send-keys -t door " + keys); }
    void resize(int columns, int rows) const {
        run_command(tmux() + " resize-window -t door -x " + std::to_string(columns) + " -y " + std::to_string(rows));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    std::string row(int number) const {
        std::string text = screen();
        std::size_t start = 0;
        for (int r = 1; r < number && start != std::string::npos; ++r) {
            start = text.find('\n', start);
            if (start != std::string::npos) ++start;
        }
        if (start == std::string::npos) return {};
        return text.substr(start, text.find('\n', start) - start);
    }

private:
    // Reading /dev/null as the configuration keeps the user's own tmux settings out.
    std::string tmux() const { return "tmux -L " + socket_ + " -f /dev/null"; }
    std::string socket_;
};

}  // namespace orv::e2e
