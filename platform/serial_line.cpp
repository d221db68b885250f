/*
 * Opens serial devices, handed-over descriptors and the standard streams as lines, and probes
 * carrier or raises DTR on a device without keeping it open. A named device goes through
 * open_device to open_serial_fd, which sets raw mode, framing and speed before wrapping the
 * descriptor in an FdLine; a handed-over descriptor joins the same path there. When open_serial_fd
 * fails it closes the descriptor before raising, so the caller must not use or close it again.
 */
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/custom_speed.hpp"
#include "platform/error.hpp"
#include "platform/fd_line.hpp"

namespace orv::platform {
namespace {

struct SpeedCode {
    long speed;
    speed_t code;
};

constexpr SpeedCode speed_codes[] = {
    {50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},     {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

// O_NONBLOCK keeps the open from waiting for carrier, and O_NOCTTY keeps the device from becoming
// the controlling terminal. An open interrupted by a signal is tried again.
int open_device(const std::string& device) {
    int fd;
    do fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) raise_errno(errno, device);
    return fd;
}

// HUPCL off, so that closing the device never drops DTR.
void keep_dtr_on_close(int fd) {
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) return;
    settings.c_cflag &= ~HUPCL;
    settings.c_cflag |= CLOCAL;
    ::tcsetattr(fd, TCSANOW, &settings);
}

}  // namespace

std::unique_ptr<Line> open_serial_line(const std::string& device, long speed, bool seven_even_one) {
    return open_serial_fd(open_device(device), speed, seven_even_one);
}

std::unique_ptr<Line> open_serial_fd(int fd, long speed, bool seven_even_one) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        // Saved first, because close() may overwrite errno.
        int failure = errno;
        ::close(fd);
        raise_errno(failure);
    }
    ::cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    // Clearing CSIZE leaves no old size bits under CS7 or CS8. With PARODD and CSTOPB clear too,
    // CS7 | PARENB gives seven bits, even parity and one stop bit.
    settings.c_cflag &= ~(CRTSCTS | HUPCL | CSIZE | PARENB | PARODD | CSTOPB);
    settings.c_cflag |= seven_even_one ? (CS7 | PARENB) : CS8;
    settings.c_iflag &= ~(IXON | IXOFF | IXANY);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    // 9600 is in the table and is set here; 14400 is not, so it goes to set_custom_speed after the
    // other settings are in place.
    bool standard = false;
    for (const auto& entry : speed_codes) {
        if (entry.speed == speed) {
            ::cfsetispeed(&settings, entry.code);
            ::cfsetospeed(&settings, entry.code);
            standard = true;
        }
    }
    if (::tcsetattr(fd, TCSANOW, &settings) != 0) {
        int failure = errno;
        ::close(fd);
        raise_errno(failure);
    }
    if (!standard && !set_custom_speed(fd, speed)) {
        // A pseudo-terminal has no speed at all; anything else must take it.
        int bits = 0;
        if (::ioctl(fd, TIOCMGET, &bits) == 0) {
            ::close(fd);
            throw DoorError{err::device_unavailable};
        }
    }
    return std::make_unique<FdLine>(fd, fd, true);
}

std::unique_ptr<Line> open_handed_serial_fd(int fd, long speed, bool seven_even_one) {
    // Made before the descriptor's flags and terminal settings are changed below.
    HandedOver as_handed(fd);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    auto line = open_serial_fd(fd, speed, seven_even_one);
    // The cast holds because open_serial_fd returns nothing but an FdLine.
    static_cast<FdLine&>(*line).give_back_on_close({as_handed});
    return line;
}

std::unique_ptr<Line> open_stdio_line() {
    std::vector<HandedOver> as_handed{HandedOver(STDIN_FILENO), HandedOver(STDOUT_FILENO)};
    termios settings{};
    if (::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &settings) == 0) {
        ::cfmakeraw(&settings);
        settings.c_cc[VMIN] = 1;
        settings.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &settings);
    }
    auto line = std::make_unique<FdLine>(STDIN_FILENO, STDOUT_FILENO, false);
    line->give_back_on_close(std::move(as_handed));
    return line;
}

bool probe_serial_carrier(const std::string& device) {
    int fd = open_device(device);
    keep_dtr_on_close(fd);
    int bits = 0;
    // A device that cannot report modem signals counts as having carrier.
    bool present = ::ioctl(fd, TIOCMGET, &bits) != 0 || (bits & TIOCM_CAR) != 0;
    ::close(fd);
    return present;
}

void raise_serial_dtr(const std::string& device) {
    int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    // Without this, the close() below could drop the DTR just raised.
    keep_dtr_on_close(fd);
    int bits = TIOCM_DTR;
    ::ioctl(fd, TIOCMBIS, &bits);
    ::close(fd);
}

}  // namespace orv::platform
