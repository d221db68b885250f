#include "platform/fd_line.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/signals.hpp"

namespace orv::platform {
namespace {

void raise_dtr_on(int fd) {
    int bits = TIOCM_DTR;
    ::ioctl(fd, TIOCMBIS, &bits);
}

constexpr auto carrier_interval = std::chrono::milliseconds(100);

std::chrono::steady_clock::duration seconds(double value) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(value));
}

}  // namespace

HandedOver::HandedOver(int fd) : fd_(fd) {
    status_flags_ = ::fcntl(fd, F_GETFL);
    terminal_ = ::isatty(fd) && ::tcgetattr(fd, &settings_) == 0;
}

void HandedOver::give_back() const {
    // At once, not after the output drains: a caller who stopped reading
    // must not hold the door here.
    if (terminal_) ::tcsetattr(fd_, TCSANOW, &settings_);
    if (status_flags_ >= 0) ::fcntl(fd_, F_SETFL, status_flags_);
}

FdLine::FdLine(int in_fd, int out_fd, bool owns_fds) : in_fd_(in_fd), out_fd_(out_fd), owns_fds_(owns_fds) {
    int bits = 0;
    modem_lines_ = ::ioctl(in_fd_, TIOCMGET, &bits) == 0;
    // A write then never blocks in the kernel, where no signal or limit
    // could reach it; the wait is ours, in ppoll.
    for (int fd : {in_fd_, out_fd_}) {
        int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0 && !(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    }
}

FdLine::~FdLine() { close(); }

void FdLine::set_write_limits(double deadline_seconds, double stall_seconds) {
    deadline_ = deadline_seconds < 0 ? Clock::time_point::max() : Clock::now() + seconds(deadline_seconds);
    stall_limit_ = stall_seconds < 0 ? Clock::duration::max() : seconds(stall_seconds);
}

bool FdLine::wait_to_write(Clock::time_point last_progress) {
    if (end_signalled()) {
        hung_up_ = true;
        return false;
    }
    auto now = Clock::now();
    if (now >= deadline_) return false;  // the call's time is up: the door ends it
    auto stall_end = stall_limit_ == Clock::duration::max() ? Clock::time_point::max() : last_progress + stall_limit_;
    if (now >= stall_end) {
        hung_up_ = true;  // a line that takes nothing for so long is gone
        return false;
    }
    auto wake = std::min({deadline_, stall_end, now + std::chrono::seconds(1)});
    auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(wake - now);
    timespec limit{static_cast<time_t>(wait.count() / 1000000000), static_cast<long>(wait.count() % 1000000000)};
    // The input is watched too: a peer that writes to the door while it
    // writes to him (a relay such as websocketd) would wait on the door for
    // ever, and a peer that has gone ends the call at once.
    pollfd ready[2] = {{out_fd_, POLLOUT, 0}, {in_fd_, POLLIN, 0}};
    nfds_t count = in_fd_ == out_fd_ ? 1 : 2;
    if (count == 1) ready[0].events |= POLLIN;
    if (::ppoll(ready, count, &limit, signals_while_waiting()) <= 0) return true;
    pollfd& input = ready[count - 1];
    if ((input.revents & POLLIN) && !take_input_while_waiting()) return false;
    if ((ready[0].revents & (POLLERR | POLLNVAL)) || (input.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        hung_up_ = true;
        return false;
    }
    if ((ready[0].revents & POLLHUP) && !(ready[0].revents & POLLOUT)) {
        hung_up_ = true;
        return false;
    }
    return true;
}

bool FdLine::take_input_while_waiting() {
    // One read for each time the input is ready: a terminal without data
    // reads as 0 bytes, which only after a ready input means its end.
    char bytes[4096];
    ssize_t got;
    do got = ::read(in_fd_, bytes, sizeof bytes);
    while (got < 0 && errno == EINTR);
    if (got > 0) {
        std::size_t room = held_limit - std::min(held_limit, held_.size());
        held_.append(bytes, std::min(room, static_cast<std::size_t>(got)));
        return true;
    }
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    hung_up_ = true;  // end of file or a failed read: the caller is gone
    return false;
}

void FdLine::write(std::string_view bytes) {
    if (output_gone_) return;
    gathered_.append(bytes);
    if (gathered_.size() >= gather_limit) flush();
}

void FdLine::flush() {
    if (gathered_.empty()) return;
    std::string bytes = std::exchange(gathered_, {});
    write_now(bytes);
}

void FdLine::write_now(std::string_view bytes) {
    std::size_t done = 0;
    auto last_progress = Clock::now();
    // A caller who has hung up may still read what was said before it (a
    // connection closed for sending only), so the bytes are tried until the
    // output itself fails.
    while (done < bytes.size() && !output_gone_) {
        ssize_t put = ::write(out_fd_, bytes.data() + done, bytes.size() - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
            last_progress = Clock::now();
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (wait_to_write(last_progress)) continue;
            output_gone_ = hung_up_;  // past the time limit only this output is dropped
            return;
        }
        hung_up_ = output_gone_ = true;  // EPIPE, EIO and the like: the caller is gone
    }
}

bool FdLine::fill() {
    if (!held_.empty()) {
        len_ = std::min(held_.size(), sizeof buffer_);
        pos_ = 0;
        held_.copy(reinterpret_cast<char*>(buffer_), len_);
        held_.erase(0, len_);
        return true;
    }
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

std::string FdLine::read_waiting() {
    if (pos_ == len_ && !fill()) return {};
    std::string bytes(reinterpret_cast<const char*>(buffer_) + pos_, len_ - pos_);
    pos_ = len_;
    return bytes;
}

bool FdLine::peer_hung_up() {
    pollfd wait{in_fd_, POLLRDHUP, 0};
    if (::poll(&wait, 1, 0) > 0 && (wait.revents & (POLLHUP | POLLERR | POLLNVAL | POLLRDHUP))) hung_up_ = true;
    return hung_up_;
}

bool FdLine::carrier() {
    if (hung_up_ || closed_) return false;
    // Looked at again a few times a second at most; a broken write or read
    // is seen at once all the same.
    auto now = Clock::now();
    if (now - carrier_looked_ < carrier_interval) return carrier_seen_;
    carrier_looked_ = now;
    if (modem_lines_) {
        int bits = 0;
        if (::ioctl(in_fd_, TIOCMGET, &bits) == 0) return carrier_seen_ = (bits & TIOCM_CAR) != 0;
    }
    return carrier_seen_ = !peer_hung_up();
}

void FdLine::close() {
    if (closed_) return;
    flush();
    closed_ = true;
    if (modem_lines_) raise_dtr_on(out_fd_);
    for (const auto& fd : handed_over_) fd.give_back();
    if (owns_fds_) {
        ::close(in_fd_);
        if (out_fd_ != in_fd_) ::close(out_fd_);
    }
}

}  // namespace orv::platform
