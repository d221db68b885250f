/*
 * Turns the door's port names and handed-over descriptors into lines, and does its waiting,
 * reporting and carrier checks. A port name becomes a device string through the environment, and
 * that string selects standard streams, telnet over them, or a serial device. Opening standard
 * streams or a handed descriptor records it in line_fds_, which report() consults before it writes
 * to standard error. The constructor installs the signal handlers first, because wait_for_input()
 * waits under the mask they prepare.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/devices.hpp"
#include "platform/error.hpp"
#include "platform/fd_line.hpp"
#include "platform/signals.hpp"
#include "platform/system_log.hpp"
#include "platform/telnet_line.hpp"

namespace orv::platform {
namespace {

// The values of ORVDOOR_COM1 that mean standard input and output rather than
// a device: as they come, or through the telnet filter.
constexpr const char* stdio_device = "stdio";
constexpr const char* telnet_device = "telnet";

bool on_standard_streams(const std::string& device) { return device == stdio_device || device == telnet_device; }

std::string environment_or(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset and gives the fallback.
    return value && *value ? value : fallback;
}

}  // namespace

SystemDevices::SystemDevices() { install_signal_handlers(); }

std::string SystemDevices::device_for(const std::string& port) const {
    if (port == "COM1") return environment_or("ORVDOOR_COM1", "/dev/ttyS0");
    if (port == "COM2") return environment_or("ORVDOOR_COM2", "/dev/ttyS1");
    // An empty string means "no such port": open_line() raises on it, while the carrier, DTR and
    // terminal checks treat it as nothing there.
    return {};
}

bool SystemDevices::is_stdio(const std::string& port) {
    std::string device = device_for(port);
    return on_standard_streams(device);
}

std::unique_ptr<Line> SystemDevices::open_line(const std::string& port, long speed, bool seven_even_one) {
    std::string device = device_for(port);
    if (device.empty()) throw DoorError{err::device_unavailable, port + ": no such port", 0};
    if (on_standard_streams(device)) line_fds_ = {STDIN_FILENO, STDOUT_FILENO};
    if (device == stdio_device) return open_stdio_line();
    // A raw telnet connection nobody has negotiated on: the door offers to
    // echo and to suppress go-ahead, so each key comes at once and once only.
    if (device == telnet_device) return std::make_unique<TelnetLine>(open_stdio_line(), true);
    return open_serial_line(device, speed, seven_even_one);
}

HandleKind SystemDevices::handle_kind(int fd) {
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) return HandleKind::other;
    if (S_ISSOCK(info.st_mode)) {
        int type = 0;
        socklen_t length = sizeof type;
        // A datagram socket cannot carry the telnet stream, so a socket that is not SOCK_STREAM
        // counts as other, which open_handle() refuses.
        if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_STREAM)
            return HandleKind::socket;
        return HandleKind::other;
    }
    return ::isatty(fd) ? HandleKind::terminal : HandleKind::other;
}

namespace {

// The controlling terminal's device, from /proc/self/stat (tty_nr, the
// seventh field, in the kernel's encoding); nothing without one.
std::optional<std::pair<unsigned, unsigned>> controlling_terminal() {
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The program's name stands in parentheses and may itself hold blanks or parentheses, so the
    // fields are counted from the last ")".
    auto paren = text.rfind(')');
    if (paren == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(paren + 1));
    std::string state;
    long ppid = 0, pgrp = 0, session = 0, tty = 0;
    if (!(fields >> state >> ppid >> pgrp >> session >> tty) || tty == 0) return std::nullopt;
    auto code = static_cast<unsigned long>(tty);
    // The minor number is split around the major: its low 8 bits are at the bottom, the rest from
    // bit 20 up. A tty_nr of 34817 (0x8801) gives major 136 and minor 1.
    return std::pair{static_cast<unsigned>((code >> 8) & 0xfff),
                     static_cast<unsigned>((code & 0xff) | ((code >> 12) & 0xfff00))};
}

}  // namespace

bool SystemDevices::is_own_terminal(const std::string& port, int handle) {
    struct stat info {};
    // A handle of 0 or more is looked at instead of the port; a negative one falls back to the
    // port's device.
    if (handle >= 0) {
        if (::fstat(handle, &info) != 0) return false;
    } else {
        std::string device = device_for(port);
        if (device.empty() || on_standard_streams(device) || ::stat(device.c_str(), &info) != 0) return false;
    }
    if (!S_ISCHR(info.st_mode)) return false;
    auto own = controlling_terminal();
    // Device numbers are compared rather than paths, so a terminal reached by another name still
    // matches.
    return own && own->first == major(info.st_rdev) && own->second == minor(info.st_rdev);
}

std::unique_ptr<Line> SystemDevices::open_handle(int fd, HandleKind kind, long speed, bool seven_even_one) {
    line_fds_ = {fd};
    if (kind == HandleKind::terminal) return open_handed_serial_fd(fd, speed, seven_even_one);
    if (kind != HandleKind::socket) throw DoorError{err::device_unavailable};
    // Built before the next call changes the descriptor's flags; in the other order it would be
    // given a descriptor already altered.
    HandedOver as_handed(fd);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    auto connection = std::make_unique<FdLine>(fd, fd, true);
    connection->give_back_on_close({as_handed});
    // No options are offered at the start here, unlike the telnet device in open_line(), which
    // takes a connection nobody has negotiated on.
    return std::make_unique<TelnetLine>(std::move(connection), false);
}

std::unique_ptr<Line> SystemDevices::open_stdio() {
    line_fds_ = {STDIN_FILENO, STDOUT_FILENO};
    return open_stdio_line();
}

std::unique_ptr<Console> SystemDevices::open_console() {
    if (auto terminal = open_terminal_console()) return terminal;
    return std::make_unique<HeadlessConsole>();
}

bool SystemDevices::probe_carrier(const std::string& port) {
    std::string device = device_for(port);
    if (device.empty()) return false;
    if (on_standard_streams(device)) {
        // The timeout of 0 makes this a look, not a wait. Input is not asked for, so bytes waiting
        // from the caller do not matter: the carrier is lost on a hang-up, an error or a bad
        // descriptor.
        pollfd wait{STDIN_FILENO, POLLRDHUP, 0};
        return !(::poll(&wait, 1, 0) > 0 && (wait.revents & (POLLHUP | POLLERR | POLLNVAL | POLLRDHUP)));
    }
    try {
        return probe_serial_carrier(device);
    } catch (const DoorError&) {
        return false;
    }
}

void SystemDevices::raise_dtr(const std::string& port) {
    std::string device = device_for(port);
    if (!device.empty() && !on_standard_streams(device)) raise_serial_dtr(device);
}

void SystemDevices::wait_for_input(Line* line, Console& console, double timeout_seconds) {
    // What the door said goes out, and is drawn on the sysop's screen, before
    // it waits for the answer.
    if (line) line->flush();
    console.flush();
    pollfd waits[2];
    // Descriptors below 0 are left out. With none at all the ppoll() is a plain sleep, ended by
    // the timeout or a signal. Nothing tells the caller which input came, so it has to look at
    // both.
    nfds_t count = 0;
    if (line && line->wait_fd() >= 0) waits[count++] = {line->wait_fd(), POLLIN | POLLRDHUP, 0};
    if (console.wait_fd() >= 0) waits[count++] = {console.wait_fd(), POLLIN, 0};
    timespec timeout{};
    timespec* limit = nullptr;
    if (timeout_seconds >= 0) {
        // The cap of one day keeps the conversion to time_t in range. 1.5 seconds becomes 1 second
        // and 500000000 nanoseconds; a negative timeout leaves `limit` null, which waits without
        // end.
        double seconds = std::min(timeout_seconds, 86400.0);
        timeout.tv_sec = static_cast<time_t>(seconds);
        timeout.tv_nsec = static_cast<long>((seconds - static_cast<double>(timeout.tv_sec)) * 1e9);
        limit = &timeout;
    }
    // A signal whose handler has already run would not wake the ppoll(), so the wait is skipped.
    // One that arrives after this look is still blocked and breaks into the ppoll() instead.
    if (end_signalled()) return;
    ::ppoll(waits, count, limit, signals_while_waiting());
}

bool SystemDevices::hangup_requested() { return end_signalled(); }

bool SystemDevices::is_line(int fd) const {
    struct stat probe {};
    if (::fstat(fd, &probe) != 0) return false;
    for (int line_fd : line_fds_) {
        struct stat line {};
        // Device and inode together identify the open object, so a duplicate of the line's
        // descriptor under another number is recognised too.
        if (::fstat(line_fd, &line) == 0 && line.st_dev == probe.st_dev && line.st_ino == probe.st_ino) return true;
    }
    return false;
}

void SystemDevices::log_failure(const std::string& message) { log_to_system(message); }

void SystemDevices::report(const std::string& message) {
    // An inetd-style host may hand the caller's socket over as standard
    // error too: the caller must never receive the sysop's messages.
    if (is_line(STDERR_FILENO)) return;
    // The line end is added after the filter, which would turn it into "?".
    std::string text = printable_ascii(message) + "\n";
    ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
    (void)ignored;
}

void SystemDevices::pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

std::string SystemDevices::environment(const std::string& name) { return environment_or(name.c_str(), ""); }

}  // namespace orv::platform
