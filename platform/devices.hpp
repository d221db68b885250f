#pragma once
// What the door needs from the machine beyond files: the line, the console,
// waiting for input, signals and the standard error stream. Tests supply their
// own scripted devices.

#include <memory>
#include <string>
#include <vector>

#include "platform/console.hpp"
#include "platform/line.hpp"

namespace orv::platform {

// What a descriptor handed over by the host (a DOOR32.SYS handle) is.
enum class HandleKind { terminal, socket, other };

class Devices {
public:
    virtual ~Devices() = default;
    // True when the port is handed over on standard input and output.
    virtual bool is_stdio(const std::string& port) = 0;
    // Opens "COM1" or "COM2"; any other name raises DoorError.
    virtual std::unique_ptr<Line> open_line(const std::string& port, long speed, bool seven_even_one) = 0;
    // The sysop's terminal, or a headless console when there is none.
    virtual std::unique_ptr<Console> open_console() = 0;
    virtual bool probe_carrier(const std::string& port) = 0;
    virtual HandleKind handle_kind(int fd) = 0;
    // True when the caller's line (the port's device, or an inherited
    // terminal `handle`, -1 for none) is the terminal the door itself runs
    // on, as for a BBS started by getty on its serial line: a console drawn
    // there would be drawn on the caller's screen.
    virtual bool is_own_terminal(const std::string& port, int handle) = 0;
    // An inherited terminal, set up as a serial line, or an inherited telnet
    // socket, with the telnet filter, as the line.
    virtual std::unique_ptr<Line> open_handle(int fd, HandleKind kind, long speed, bool seven_even_one) = 0;
    // Standard input and output as the line, without any filter.
    virtual std::unique_ptr<Line> open_stdio() = 0;
    virtual void raise_dtr(const std::string& port) = 0;
    // Waits until the line or the console may have input, or `timeout_seconds`
    // pass (negative: no limit), or a signal arrives.
    virtual void wait_for_input(Line* line, Console& console, double timeout_seconds) = 0;
    // A SIGHUP or SIGTERM has asked the call to end.
    virtual bool hangup_requested() = 0;
    // To standard error, unless that is the caller's line.
    virtual void report(const std::string& message) = 0;
    // To the system log: a failure the door logged or showed at start-up.
    virtual void log_failure(const std::string& message) = 0;
    // Sleeps briefly (the pause after the local-mode notice).
    virtual void pause(double seconds) = 0;
    // A variable of the environment the host started the door in; empty
    // when it is not set.
    virtual std::string environment(const std::string& name) = 0;
};

class SystemDevices final : public Devices {
public:
    SystemDevices();
    bool is_stdio(const std::string& port) override;
    std::unique_ptr<Line> open_line(const std::string& port, long speed, bool seven_even_one) override;
    std::unique_ptr<Console> open_console() override;
    bool probe_carrier(const std::string& port) override;
    HandleKind handle_kind(int fd) override;
    bool is_own_terminal(const std::string& port, int handle) override;
    std::unique_ptr<Line> open_handle(int fd, HandleKind kind, long speed, bool seven_even_one) override;
    std::unique_ptr<Line> open_stdio() override;
    void raise_dtr(const std::string& port) override;
    void wait_for_input(Line* line, Console& console, double timeout_seconds) override;
    bool hangup_requested() override;
    void report(const std::string& message) override;
    void log_failure(const std::string& message) override;
    void pause(double seconds) override;
    std::string environment(const std::string& name) override;

private:
    // The descriptors the caller's line came on, which standard error may share.
    std::vector<int> line_fds_;
    bool is_line(int fd) const;
    // Device path for COM1/COM2, "stdio", "telnet", or empty for any other name.
    std::string device_for(const std::string& port) const;
};

}  // namespace orv::platform
