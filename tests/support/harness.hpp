#pragma once
// The test harness: a scripted line, a scripted console, a settable clock and
// dice that replay given values, around one in-process call in a temporary
// folder.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "platform/devices.hpp"
#include "player/dice.hpp"
#include "combat/call.hpp"

namespace orv::test {

// A clock the test sets and moves; the time of day wraps at midnight and the
// steady clock keeps counting.
class SettableClock final : public platform::Clock {
public:
    platform::LocalTime now{1991, 12, 20, 14, 3, 22};
    double steady = 1000;
    int offset_minutes = 0;
    platform::LocalTime local_now() override { return now; }
    double steady_seconds() override { return steady; }
    int utc_offset_minutes() override { return offset_minutes; }
    long long utc_seconds() override { return platform::seconds_of(now) - offset_minutes * 60LL; }
    void advance(double seconds);
    void set_time(int hour, int minute, int second);
};

// Replays the given values, then carries on with a fixed generator.
class ReplayDice final : public player::RandomSource {
public:
    std::deque<float> values;
    float next_unit() override;
    // Queues the value that makes roll(lo, hi) give `result`.
    void will_roll(int lo, int hi, int result);

private:
    player::SeededRandom fallback_{12345};
};

struct LineState {
    std::string input;     // bytes the caller has typed and the door has not read
    std::string received;  // bytes the caller has received
    bool carrier = true;
    bool closed = false;
};

struct ConsoleState {
    std::string screen;       // text of the scrolling area, "\n" for new lines
    std::string status_line;  // last text written on row 25
    std::deque<platform::Key> keys;
    std::deque<std::string> typed_lines;  // answers to the blocking line read
    int clears = 0;
    int foreground = 7, background = 0;
    bool closed = false;
    std::string parting;
};

class ScriptedDevices final : public platform::Devices {
public:
    LineState line;
    ConsoleState console;
    // Run one at each wait for input; with none left the caller hangs up.
    std::deque<std::function<void()>> on_wait;
    bool headless_console = false;
    // The line passes through the telnet filter, as a socket line does.
    bool telnet = false;
    bool carrier_at_probe = true;
    std::vector<std::string> reports, dtr_raised;
    std::string opened_port;
    long opened_speed = 0;
    bool opened_seven_even_one = false;
    int waits = 0;
    double last_wait_timeout = 0;

    bool is_stdio(const std::string&) override { return false; }
    std::unique_ptr<platform::Line> open_line(const std::string& port, long speed, bool seven_even_one) override;
    std::unique_ptr<platform::Console> open_console() override;
    bool probe_carrier(const std::string&) override { return carrier_at_probe; }
    // What each inherited descriptor is; any other is HandleKind::other.
    std::map<int, platform::HandleKind> handles;
    int opened_handle = -1;
    bool own_terminal = false;  // the line is the door's own terminal
    bool is_own_terminal(const std::string&, int) override { return own_terminal; }
    platform::HandleKind handle_kind(int fd) override {
        auto found = handles.find(fd);
        return found == handles.end() ? platform::HandleKind::other : found->second;
    }
    std::unique_ptr<platform::Line> open_handle(int fd, platform::HandleKind kind, long speed,
                                                bool seven_even_one) override;
    std::unique_ptr<platform::Line> open_stdio() override;
    void raise_dtr(const std::string& port) override { dtr_raised.push_back(port); }
    void wait_for_input(platform::Line*, platform::Console&, double timeout_seconds) override;
    bool hangup_requested() override { return false; }
    void report(const std::string& message) override { reports.push_back(message); }
    std::vector<std::string> system_log;
    void log_failure(const std::string& message) override { system_log.push_back(message); }
    void pause(double) override {}
    std::map<std::string, std::string> variables;
    std::string environment(const std::string& name) override {
        auto found = variables.find(name);
        return found == variables.end() ? std::string() : found->second;
    }
};

platform::Key key(const std::string& bytes);
platform::Key hot(platform::HotKey which);

// A temporary folder that holds one call's files.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::string path_;
};

struct DoorFiles {
    std::vector<std::string> door_def{"Ada", "Lovelace", "DORINFO1.DEF", "COM1", "Test BBS", "x", "5", "60"};
    std::vector<std::string> drop{"Test BBS", "Ada", "Lovelace", "COM1", "2400 BAUD,N,8,1", " 0", "JOHN", "SMITH",
                                  "Town",     "1",   "30",       "60"};
};

// One call in a temporary folder.
class Harness {
public:
    Harness();
    TempFolder folder;
    ScriptedDevices devices;
    SettableClock clock;
    ReplayDice dice;
    DoorFiles files;
    std::vector<std::string> arguments{"1"};
    std::unique_ptr<combat::Call> call;

    // Writes DOOR.DEF and the drop file from `files`.
    void write_door_files();
    // The caller types these bytes (available at once).
    void type(const std::string& bytes) { devices.line.input += bytes; }
    // Runs the whole call from start-up; returns its exit status.
    door::ExitStatus run();
    // Runs start-up only; an exit status when it ended the call.
    std::optional<door::ExitStatus> start();
    // A call already past start-up, for testing single operations: remote on
    // a scripted line, or local.
    combat::Call& ready_call(bool local = false);
    // Runs an operation of a ready call until it returns or the call ends.
    std::optional<door::ExitStatus> run_step(const std::function<void()>& step);
    const std::string& received() const { return devices.line.received; }
    // A roster file of ten free records, with the given slots replaced.
    void write_roster(const std::vector<std::pair<int, player::PlayerState>>& players = {});
    player::Roster read_roster() const;
};

// The bytes of a roster file of ten free records, with the given slots replaced.
std::string roster_bytes(const std::vector<std::pair<int, player::PlayerState>>& players = {});

// A map file of blanks with the given cells set.
std::string map_with(const std::vector<std::tuple<int, int, char>>& cells, char fill = ' ');

// A living character standing at (row, column), for fixture rosters.
player::PlayerState character(const std::string& name, const std::string& owner, int row, int column);

}  // namespace orv::test
