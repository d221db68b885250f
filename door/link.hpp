#pragma once
// The door's part of a call: configuration, caller, line, console, clock and
// the state of output, input and the call clock.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "door/charset.hpp"
#include "platform/clock.hpp"
#include "platform/console.hpp"
#include "platform/devices.hpp"
#include "platform/line.hpp"

namespace orv::door {

struct DoorConfig {
    std::string sysop_first_name, sysop_last_name, drop_file_path, com_port, bbs_name;
    std::string idle_minutes_text;
    double time_limit_minutes = 0;
};

struct CallerInfo {
    std::string caller_name, caller_first_name, caller_last_name;
    std::string line_speed_text, framing_text;
};

enum class StartupStep { none, configuration, drop_file };

// What the start-up found and the call's way of ending.
struct DoorState {
    std::string game_name = "Orvanth";
    bool local_mode = false;
    bool snoop_on = true;
    // The UART register addresses of the port, as the door's configuration
    // defines them; they name the port rather than address it on Linux.
    int modem_control_port = 0, modem_status_port = 0;
    std::string node_text, start_time_text;
    double speed_override = 0;
    // The command line gave a node number; a drop file's node does not count then.
    bool node_given = false;
    // The drop file named on the command line (/D=path, -d path), in its own
    // case; a folder names the one drop file in it.
    std::string drop_file_override;
    // BBSDEV_DRP named the drop file, which is read as BBSDEV.DRP then.
    bool drop_file_from_environment = false;
    // The caller's terminal's character set; the command line's choice
    // holds over the drop file's.
    Charset charset = Charset::cp437;
    bool charset_given = false;
    // The map window in words, without colour, for a screen reader.
    bool plain = false;
    // The host's access level for the caller, where its drop file says one.
    std::string access_level;
    StartupStep step = StartupStep::none;
    bool ports_chosen = false;
    // An exit message is on its way: no time warning may follow it.
    bool ending = false;
    bool handling_error = false;
};

// Output's part (output.cpp).
struct OutputState {
    bool colour_on = false;
    int text_colour = 0, back_colour = 0;
    std::string last_output_text;
    bool no_line_end = false;
};

// Input's part (input.cpp).
struct InputState {
    std::string reply_text, pending_input;
    // Bytes the line gave after the end of the last reply.
    std::string line_unread;
    // An escape sequence the line has begun and not yet finished.
    std::string escape_held;
    // A character of the terminal's set the line has begun and not yet finished.
    std::string character_held;
    double idle_deadline = 0;
    // Keys read from the local keyboard while watching for the hot keys.
    std::deque<std::string> typed_keys;
};

// The call clock's part (call_clock.cpp).
struct TimingState {
    double call_end = 0;
    // The minutes the host says the caller has left (0 or less: no limit of
    // its own); the call's limit is the smaller of this and DOOR.DEF's.
    double host_minutes_left = 0;
    bool clock_running = false;
    bool warning_armed = true;
    int warned_minutes = 5;
};

// The sysop keys' part (sysop_keys.cpp): a key pressed while its own handler
// runs is not run again inside it.
struct SysopKeysState {
    bool in_time_change = false, in_chat = false, time_changed_in_chat = false;
};

// How a call ends; the value is the program's exit status.
enum class ExitStatus {
    normal = 0,
    startup_file_error = 1,
    logged_failure = 2,
    carrier_lost = 3,
    inactivity = 4,
    time_limit = 5,
    no_terminal = 6,
};

// Thrown by the ends of a call, caught only where the call was started.
struct CallEnded {
    ExitStatus status;
};

struct Link {
    Link(platform::Devices& devices, platform::Clock& clock, std::string folder, std::vector<std::string> arguments);
    virtual ~Link() = default;

    platform::Devices& devices;
    platform::Clock& clock;
    // Folder holding DOOR.DEF, ERRORS.DOR and the game's files.
    std::string folder;
    std::vector<std::string> arguments;
    std::unique_ptr<platform::Line> line;
    std::unique_ptr<platform::Console> console;
    // The call's last message, left readable on the sysop's terminal once the
    // door's screen is closed.
    std::string parting;

    DoorConfig config;
    CallerInfo caller;
    DoorState state;
    OutputState output;
    InputState input;
    TimingState timing;
    SysopKeysState keys;

    // The clock reading the call's deadlines are kept on (see call_clock.hpp).
    double base_seconds = 0, base_steady = 0;

    std::string path(const std::string& name) const;
    // Closes the line (DTR stays up) and the screen.
    void close_all();
};

}  // namespace orv::door
