#include "platform/signals.hpp"

#include <chrono>

namespace orv::platform {
namespace {

volatile std::sig_atomic_t end_signal = 0;
sigset_t waiting_mask;
constexpr int ending_signals[] = {SIGHUP, SIGTERM, SIGINT};

extern "C" void on_end_signal(int) { end_signal = 1; }

}  // namespace

void install_signal_handlers() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : ending_signals) sigaddset(&held, s);
    ::sigprocmask(SIG_BLOCK, &held, &waiting_mask);
    for (int s : ending_signals) sigdelset(&waiting_mask, s);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, nullptr);
    struct sigaction ending {};
    ending.sa_handler = on_end_signal;
    sigemptyset(&ending.sa_mask);
    ending.sa_flags = 0;  // no SA_RESTART: a waiting ppoll() wakes up
    for (int s : ending_signals) ::sigaction(s, &ending, nullptr);
}

bool end_signalled() {
    // A signal that came while the door was busy is still pending here; it
    // is looked for a few times a second at most, since this runs after
    // every line of output, and every wait takes it at once anyway.
    static auto looked = std::chrono::steady_clock::time_point{};
    auto now = std::chrono::steady_clock::now();
    sigset_t pending;
    if (!end_signal && now - looked >= std::chrono::milliseconds(100) && ::sigpending(&pending) == 0) {
        looked = now;
        for (int s : ending_signals)
            if (sigismember(&pending, s)) end_signal = 1;
    }
    return end_signal != 0;
}

const sigset_t* signals_while_waiting() { return &waiting_mask; }

}  // namespace orv::platform
