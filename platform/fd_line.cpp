#include "platform/fd_line.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace orv::platform {
namespace {
// A line that takes no byte for this long is treated as gone.
constexpr int stalled_write_ms = 120000;

void raise_dtr_on(int fd) {
    int bits = TIOCM_DTR;
    ::ioctl(fd, TIOCMBIS, &bits);
}
}  // namespace

FdLine::FdLine(int in_fd, int out_fd, bool owns_fds) : in_fd_(in_fd), out_fd_(out_fd), owns_fds_(owns_fds) {
    int bits = 0;
    modem_lines_ = ::ioctl(in_fd_, TIOCMGET, &bits) == 0;
}

FdLine::~FdLine() { close(); }

void FdLine::restore_on_close(const termios& settings) {
    saved_ = settings;
    restore_ = true;
}

void FdLine::write(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size() && !hung_up_) {
        ssize_t put = ::write(out_fd_, bytes.data() + done, bytes.size() - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd wait{out_fd_, POLLOUT, 0};
            int ready = ::poll(&wait, 1, stalled_write_ms);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0 || (wait.revents & (POLLHUP | POLLERR))) hung_up_ = true;
            continue;
        }
        hung_up_ = true;  // EPIPE, EIO and the like: the caller is gone
    }
}

bool FdLine::fill() {
    if (hung_up_) return false;
    pollfd wait{in_fd_, POLLIN, 0};
    if (::poll(&wait, 1, 0) <= 0) return false;
    if (!(wait.revents & POLLIN)) {
        if (wait.revents & (POLLHUP | POLLERR | POLLNVAL)) hung_up_ = true;
        return false;
    }
    ssize_t got = ::read(in_fd_, buffer_, sizeof buffer_);
    if (got > 0) {
        pos_ = 0;
        len_ = static_cast<std::size_t>(got);
        return true;
    }
    if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) hung_up_ = true;
    return false;
}

int FdLine::read_byte() {
    if (pos_ == len_ && !fill()) return -1;
    return buffer_[pos_++];
}

bool FdLine::peer_hung_up() {
    pollfd wait{in_fd_, POLLRDHUP, 0};
    if (::poll(&wait, 1, 0) > 0 && (wait.revents & (POLLHUP | POLLERR | POLLNVAL | POLLRDHUP))) hung_up_ = true;
    return hung_up_;
}

bool FdLine::carrier() {
    if (hung_up_ || closed_) return false;
    if (modem_lines_) {
        int bits = 0;
        if (::ioctl(in_fd_, TIOCMGET, &bits) == 0) return (bits & TIOCM_CAR) != 0;
    }
    return !peer_hung_up();
}

void FdLine::close() {
    if (closed_) return;
    closed_ = true;
    if (restore_) ::tcsetattr(in_fd_, TCSANOW, &saved_);
    if (modem_lines_) raise_dtr_on(out_fd_);
    if (owns_fds_) {
        ::close(in_fd_);
        if (out_fd_ != in_fd_) ::close(out_fd_);
    }
}

}  // namespace orv::platform
