#pragma once

#include <termios.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/line.hpp"

namespace orv::platform {

// How a descriptor that the host handed over was set, to give it back so.
class HandedOver {
public:
    explicit HandedOver(int fd);
    void give_back() const;

private:
    int fd_;
    int status_flags_ = -1;
    bool terminal_ = false;
    termios settings_{};
};

// A line over file descriptors. With modem lines the carrier is the DCD bit;
// without them (pseudo-terminal, pipe, socket) the line has carrier until the
// peer hangs up. Both descriptors are non-blocking while the line is open.
class FdLine final : public Line {
public:
    FdLine(int in_fd, int out_fd, bool owns_fds);
    ~FdLine() override;

    void write(std::string_view bytes) override;
    void flush() override;
    void set_write_limits(double deadline_seconds, double stall_seconds) override;
    int read_byte() override;
    std::string read_waiting() override;
    bool carrier() override;
    int wait_fd() const override { return in_fd_; }
    void close() override;

    // Gives these descriptors back as they were handed over, on close.
    void give_back_on_close(std::vector<HandedOver> handed_over) { handed_over_ = std::move(handed_over); }

private:
    using Clock = std::chrono::steady_clock;
    bool fill();
    // Takes what the input has while output waits; false when it has ended.
    bool take_input_while_waiting();
    bool peer_hung_up();
    // Waits until the line may take bytes; false when it must not wait longer.
    bool wait_to_write(Clock::time_point last_progress);
    void write_now(std::string_view bytes);

    int in_fd_, out_fd_;
    bool owns_fds_;
    bool modem_lines_ = false;
    bool hung_up_ = false;
    // The output itself failed or stalled: nothing more is written.
    bool output_gone_ = false;
    bool closed_ = false;
    std::vector<HandedOver> handed_over_;
    Clock::time_point deadline_ = Clock::time_point::max();
    Clock::duration stall_limit_ = std::chrono::minutes(2);
    unsigned char buffer_[4096];
    std::size_t pos_ = 0, len_ = 0;
    // Input taken while output waited, handed on before any fresh read. A
    // reply is bounded, so bytes beyond the limit are dropped.
    std::string held_;
    static constexpr std::size_t held_limit = 64 * 1024;
    // What the door wrote since the last flush: a command's output goes out
    // in one write, not one a line.
    std::string gathered_;
    static constexpr std::size_t gather_limit = 4096;
    // The carrier and the peer's hang-up are looked at again only this
    // often: looking costs a system call after every line of output.
    Clock::time_point carrier_looked_{};
    bool carrier_seen_ = true;
};

}  // namespace orv::platform
