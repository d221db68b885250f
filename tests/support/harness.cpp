/*
 * Runs the door's code inside the test process against devices held in memory. The Harness builds
 * each Call from its own devices, clock, dice and temporary folder, and either runs it whole, runs
 * just the startup, or fills it in by hand for single steps. The line and console objects keep
 * only references to state in ScriptedDevices, so a test can prepare input beforehand and inspect
 * output after the call has closed them. Time passes only when a test moves the clock, and each
 * wait for input runs the next scripted action.
 */
#include "tests/support/harness.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "door/call_time.hpp"
#include "door/exits.hpp"
#include "door/startup.hpp"
#include "door/link.hpp"
#include "game/run_call.hpp"
#include "platform/error.hpp"
#include "platform/telnet_line.hpp"
#include "player/player_record.hpp"
#include "player/roster.hpp"

namespace orv::test {

// Moves the steady clock and the time of day together. At 23:59:50, 20 more seconds make 86410,
// which becomes 10 seconds past midnight on the next day. The time of day is cut to whole seconds,
// so fractions add up in steady alone.
void SettableClock::advance(double seconds) {
    steady += seconds;
    double of_day = now.hour * 3600.0 + now.minute * 60.0 + now.second + seconds;
    while (of_day >= 86400) {
        of_day -= 86400;
        ++now.day;
    }
    auto whole = static_cast<long>(std::floor(of_day));
    now.hour = static_cast<int>(whole / 3600);
    now.minute = static_cast<int>(whole / 60 % 60);
    now.second = static_cast<int>(whole % 60);
}

// Changes the time of day alone: steady and the date stay, so the wall clock can jump without any
// time having passed.
void SettableClock::set_time(int hour, int minute, int second) {
    now.hour = hour;
    now.minute = minute;
    now.second = second;
}

// Queued values go out in the order they were added; once they run out the fallback dice take
// over, so a test needs to queue only the rolls it cares about.
float ReplayDice::next_unit() {
    if (values.empty()) return fallback_.next_unit();
    float value = values.front();
    values.pop_front();
    return value;
}

void ReplayDice::will_roll(int lo, int hi, int result) {
    // Aims at the middle of the result's share of the unit range, away from rounding at its edges.
    // For 51 out of 1 to 100 this is 50.5 / 100 = 0.505, and 1 + floor(0.505 * 100) is 51 again.
    // An empty range must not be queued: with hi one below lo the divisor is zero.
    values.push_back((static_cast<float>(result - lo) + 0.5f) / static_cast<float>(hi - lo + 1));
}

namespace {

class ScriptedLine final : public platform::Line {
public:
    explicit ScriptedLine(LineState& state) : state_(state) {}
    void write(std::string_view bytes) override {
        // Bytes sent after the carrier has dropped are lost, so received holds just what the
        // caller could have seen.
        if (state_.carrier) state_.received.append(bytes);
    }
    int read_byte() override {
        if (state_.input.empty() || !state_.carrier) return -1;
        // Without the unsigned step a byte of 0xFF could turn into -1, which here means that
        // nothing was read.
        auto c = static_cast<unsigned char>(state_.input.front());
        state_.input.erase(0, 1);
        return c;
    }
    bool carrier() override { return state_.carrier; }
    int wait_fd() const override { return -1; }
    void close() override { state_.closed = true; }

private:
    LineState& state_;
};

// Splits what is written into a screen and a status line. move_to chooses between them by row, and
// new_line leads back from the status line to the screen.
class ScriptedConsole final : public platform::Console {
public:
    explicit ScriptedConsole(ConsoleState& state) : state_(state) {}
    bool headless() const override { return false; }
    void write(std::string_view text) override { (status_ ? state_.status_line : state_.screen).append(text); }
    void new_line() override {
        // Leaving the status line this way adds no line break to the screen text.
        if (status_) status_ = false;
        else state_.screen += '\n';
    }
    void set_colours(int foreground, int background) override {
        state_.foreground = foreground;
        state_.background = background;
    }
    void erase_char() override {
        // Stops at a line break, so erasing cannot run back into the previous line.
        if (!state_.screen.empty() && state_.screen.back() != '\n') state_.screen.pop_back();
    }
    void clear() override {
        ++state_.clears;
        state_.screen.clear();
        state_.status_line.clear();
    }
    void hide_cursor() override {}
    void move_to(int row, int) override {
        // Rows past 24 are the status line. Its old text is dropped on each move there, so a test
        // sees only the latest status; the column is ignored.
        status_ = row > 24;
        if (status_) state_.status_line.clear();
    }
    std::optional<platform::Key> read_key() override {
        if (state_.keys.empty()) return std::nullopt;
        auto k = state_.keys.front();
        state_.keys.pop_front();
        return k;
    }
    // The call is looked at once while the sysop types, as the real prompt
    // does now and then.
    std::string read_line(const std::function<void()>& while_waiting) override {
        while_waiting();
        // With no line scripted the sysop's answer is empty, and nothing is echoed to the screen.
        if (state_.typed_lines.empty()) return {};
        auto line = state_.typed_lines.front();
        state_.typed_lines.pop_front();
        state_.screen += line + "\n";
        return line;
    }
    int wait_fd() const override { return -1; }
    void close(std::string_view parting) override {
        state_.closed = true;
        // Copied, since the view may point to text that is gone by the time a test looks.
        state_.parting = std::string(parting);
    }

private:
    ConsoleState& state_;
    bool status_ = false;
};

}  // namespace

std::unique_ptr<platform::Line> ScriptedDevices::open_line(const std::string& port, long speed, bool seven_even_one) {
    // Any other name fails as an unavailable device, which lets tests reach the door's error
    // handling.
    if (port != "COM1" && port != "COM2") throw platform::DoorError{platform::err::device_unavailable};
    opened_port = port;
    opened_speed = speed;
    opened_seven_even_one = seven_even_one;
    // The telnet layer wraps the scripted line, so state.received and state.input hold the raw
    // bytes, telnet commands included.
    if (telnet) return std::make_unique<platform::TelnetLine>(std::make_unique<ScriptedLine>(line), false);
    return std::make_unique<ScriptedLine>(line);
}

std::unique_ptr<platform::Line> ScriptedDevices::open_handle(int fd, platform::HandleKind kind, long speed,
                                                             bool seven_even_one) {
    opened_handle = fd;
    // A handle has no port name, so its kind is recorded in words for the test to check.
    opened_port = kind == platform::HandleKind::socket ? "socket" : "terminal";
    opened_speed = speed;
    opened_seven_even_one = seven_even_one;
    return std::make_unique<ScriptedLine>(line);
}

std::unique_ptr<platform::Line> ScriptedDevices::open_stdio() {
    opened_port = "stdio";
    return std::make_unique<ScriptedLine>(line);
}

std::unique_ptr<platform::Console> ScriptedDevices::open_console() {
    if (headless_console) return std::make_unique<platform::HeadlessConsole>();
    return std::make_unique<ScriptedConsole>(console);
}

// Stands in for blocking: each wait runs one scripted action, which may type input, move the clock
// or drop the line. When none is left the carrier drops, so a loop that waits for a caller sees a
// hang-up.
void ScriptedDevices::wait_for_input(platform::Line*, platform::Console&, double timeout_seconds) {
    ++waits;
    last_wait_timeout = timeout_seconds;
    if (on_wait.empty()) {
        line.carrier = false;  // the script is over: the caller hangs up
        return;
    }
    // Taken off the queue before it runs, so an action may itself add further actions.
    auto action = std::move(on_wait.front());
    on_wait.pop_front();
    action();
}

platform::Key key(const std::string& bytes) { return platform::Key{bytes, platform::HotKey::none}; }
platform::Key hot(platform::HotKey which) { return platform::Key{{}, which}; }

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvtest.XXXXXX").string();
    // mkdtemp replaces the X's in place and needs a writable buffer ending in a null byte.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = buffer.data();
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The overload with an error code does not throw for a failed removal, which would be fatal in
    // a destructor.
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps the carriage returns and the fixed record lengths exactly as given.
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string TempFolder::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool TempFolder::exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

Harness::Harness() { write_door_files(); }

// The constructor has already written the files once, so a test that changes `files` must call
// this again before it starts a call.
void Harness::write_door_files() {
    std::string def, drop;
    for (const auto& field : files.door_def) def += field + "\r\n";
    for (const auto& line : files.drop) drop += line + "\r\n";
    folder.write("DOOR.DEF", def);
    folder.write("DORINFO1.DEF", drop);
}

door::ExitStatus Harness::run() {
    // A new Call replaces the old one, and references taken from an earlier ready_call no longer
    // hold.
    call = std::make_unique<combat::Call>(devices, clock, dice, folder.path(), arguments);
    return game::run_call(*call);
}

// Runs the startup alone. An empty result means that it finished without ending the call, which
// then stays open for inspection.
std::optional<door::ExitStatus> Harness::start() {
    call = std::make_unique<combat::Call>(devices, clock, dice, folder.path(), arguments);
    return run_step([&] { door::start_door(*call); });
}

// Fills in by hand what the tests need from a started call, without reading the door files. A
// local call gets a console but no line.
combat::Call& Harness::ready_call(bool local) {
    call = std::make_unique<combat::Call>(devices, clock, dice, folder.path(), arguments);
    auto& c = *call;
    // Whole strings, not literals: g++ 12 at -O3 warns falsely (-Wrestrict) on short literals.
    c.config.idle_minutes_text = std::string("5");
    c.config.bbs_name = std::string("Test BBS");
    c.config.sysop_first_name = std::string("Ada");
    c.config.com_port = std::string("COM1");
    c.config.time_limit_minutes = 60;
    c.caller.caller_name = "JOHN SMITH";
    c.console = devices.open_console();
    c.state.local_mode = local;
    if (!local) c.line = devices.open_line("COM1", 2400, false);
    // Comes last, when the time limit, console and line are in place.
    door::start_call_clock(c);
    return c;
}

// Needs a Call made beforehand. An empty result means the step returned normally; otherwise it is
// the status with which the call ended, whether by CallEnded or by an error turned into a status.
// Other exceptions pass through to the test.
std::optional<door::ExitStatus> Harness::run_step(const std::function<void()>& step) {
    try {
        step();
    } catch (const door::CallEnded& ended) {
        // The exception has left the step at once, so console and line are closed here before the
        // status is returned.
        call->close_all();
        return ended.status;
    } catch (const platform::DoorError& failure) {
        return door::handle_error(*call, failure);
    }
    return std::nullopt;
}

std::string roster_bytes(const std::vector<std::pair<int, player::PlayerState>>& players) {
    player::Roster roster;
    // Every slot starts as a free player, so slots that a test does not name are valid empty
    // records.
    for (auto& slot : roster) slot = player::free_player();
    for (const auto& [slot, state] : players) roster[static_cast<std::size_t>(slot)] = state;
    std::string bytes;
    // Records count from 1: entry 0 of the roster is never written, and slot 1 is the first record
    // in the file.
    for (std::size_t r = 1; r <= player::roster_records; ++r) bytes += player::encode_record(roster[r]);
    return bytes;
}

void Harness::write_roster(const std::vector<std::pair<int, player::PlayerState>>& players) {
    folder.write("Herodb", roster_bytes(players));
}

player::Roster Harness::read_roster() const { return player::read_roster_file(folder.file("Herodb")).slots; }

std::string map_with(const std::vector<std::tuple<int, int, char>>& cells, char fill) {
    std::string bytes(10000, fill);
    // Rows and columns count from 1 in a map of 100 by 100 stored row by row: row 2, column 3 is
    // byte 102.
    for (const auto& [row, column, tile] : cells) bytes[static_cast<std::size_t>((row - 1) * 100 + column - 1)] = tile;
    return bytes;
}

// A level 1 hero with every listed ability at 15 and full hit points, whose numbers the service
// tests rely on. The row goes to map_y and the column to map_x.
player::PlayerState character(const std::string& name, const std::string& owner, int row, int column) {
    player::PlayerState p;
    // Names are fitted to the 40 characters of their field, so a comparison with the bare name has
    // to allow for that.
    p.name = player::fitted(name, 40);
    p.owner_name = player::fitted(owner, 40);
    p.last_date = "12-20-19";
    p.map_y = static_cast<std::int16_t>(row);
    p.map_x = static_cast<std::int16_t>(column);
    p.level = 1;
    p.strength = p.dexterity = p.constitution = p.intelligence = 15;
    p.hit_points = 15;
    p.turns = 50;
    p.food = 35;
    p.water = 4;
    p.weapon = 1;
    p.fight_flee = 1;
    p.armour[5] = p.armour[6] = 1;
    return p;
}

}  // namespace orv::test
