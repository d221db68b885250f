#pragma once

#include <string>
#include <termios.h>

#include "platform/line.hpp"

namespace orv::platform {

// A line over file descriptors. With modem lines the carrier is the DCD bit;
// without them (pseudo-terminal, pipe, socket) the line has carrier until the
// peer hangs up.
class FdLine final : public Line {
public:
    FdLine(int in_fd, int out_fd, bool owns_fds);
    ~FdLine() override;

    void write(std::string_view bytes) override;
    int read_byte() override;
    bool carrier() override;
    int wait_fd() const override { return in_fd_; }
    void close() override;

    // Restores these terminal settings on close (a terminal used as stdio line).
    void restore_on_close(const termios& settings);

private:
    bool fill();
    bool peer_hung_up();

    int in_fd_, out_fd_;
    bool owns_fds_;
    bool modem_lines_ = false;
    bool hung_up_ = false;
    bool closed_ = false;
    bool restore_ = false;
    termios saved_{};
    unsigned char buffer_[512];
    std::size_t pos_ = 0, len_ = 0;
};

}  // namespace orv::platform
