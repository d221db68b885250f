#pragma once
// The caller's line: a serial device, or the process's own standard input and
// output. Nothing here blocks except a write waiting for the device to drain,
// and that wait keeps the limits the door sets and ends on a hang-up signal.

#include <memory>
#include <string>
#include <string_view>

namespace orv::platform {

class Line {
public:
    virtual ~Line() = default;
    // Sends every byte; a broken line is remembered as carrier loss. A line
    // may gather what it is given and send it at the next flush.
    virtual void write(std::string_view bytes) = 0;
    // Sends what has been gathered: before the door waits for input, before
    // a wait of its own (a lock), and when the line closes.
    virtual void flush() {}
    // How long the next writes may wait for the line to take bytes: past
    // `deadline_seconds` from now what it will not take at once is dropped;
    // a line that takes no byte for `stall_seconds` is gone, as is one whose
    // call a SIGHUP or SIGTERM ends. Negative: no limit.
    virtual void set_write_limits(double deadline_seconds, double stall_seconds) {
        (void)deadline_seconds;
        (void)stall_seconds;
    }
    // One waiting byte (0..255), or -1 when none is waiting.
    virtual int read_byte() = 0;
    // What is waiting now, in one read of the device at most; empty when
    // nothing is.
    virtual std::string read_waiting() {
        std::string bytes;
        for (int byte; bytes.size() < 4096 && (byte = read_byte()) >= 0;) bytes += static_cast<char>(byte);
        return bytes;
    }
    virtual bool carrier() = 0;
    // Descriptor to wait on for input, or -1.
    virtual int wait_fd() const = 0;
    // Closes the line with DTR left raised, so the modem keeps the caller.
    virtual void close() = 0;
};

// Opens a serial device raw at `speed` with 8N1 or 7E1 framing, CLOCAL, no
// flow control and HUPCL off. Raises DoorError when it cannot.
std::unique_ptr<Line> open_serial_line(const std::string& device, long speed, bool seven_even_one);

// The process's standard input and output as the line.
std::unique_ptr<Line> open_stdio_line();

// An open terminal descriptor set up as open_serial_line sets up a device;
// the line owns it.
std::unique_ptr<Line> open_serial_fd(int fd, long speed, bool seven_even_one);
// The same for a terminal the host handed over, given back as it came.
std::unique_ptr<Line> open_handed_serial_fd(int fd, long speed, bool seven_even_one);

// Reads the carrier of a device without keeping it open; a device without
// modem lines counts as having carrier.
bool probe_serial_carrier(const std::string& device);

// Raises DTR on a device that may never have been opened by this process.
void raise_serial_dtr(const std::string& device);

}  // namespace orv::platform
