#include "door/startup.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "door/call_time.hpp"
#include "door/charset.hpp"
#include "door/door_def_check.hpp"
#include "door/drop_file.hpp"
#include "door/start_decision.hpp"
#include "door/exits.hpp"
#include "door/link.hpp"
#include "door/output.hpp"
#include "door/sysop_keys.hpp"
#include "door/text.hpp"
#include "platform/error.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"

namespace orv::door {
namespace {

constexpr double local_notice_pause = 0.5;

void read_configuration(Link& link) {
    link.state.step = StartupStep::configuration;
    auto fields = platform::read_fields(link.path("DOOR.DEF"), 8);
    auto& config = link.config;
    config.sysop_first_name = fields[0];
    config.sysop_last_name = fields[1];
    config.drop_file_path = fields[2];
    config.com_port = fields[3];
    config.bbs_name = fields[4];
    config.idle_minutes_text = fields[6];
    config.time_limit_minutes = numeric_value(fields[7]);
    for (const auto& warning : door_def_warnings(fields)) {
        link.devices.log_failure(warning);
        link.devices.report(warning);
    }
    // The UART's modem control and status registers sit at offsets 4 and 6 from the port's base,
    // which is 0x3F8 for COM1. Names other than COM1, COM0 included, get COM2's addresses.
    bool com1 = config.com_port == "COM1";
    link.state.modem_control_port = com1 ? 0x3FC : 0x2FC;
    link.state.modem_status_port = com1 ? 0x3FE : 0x2FE;
    link.state.ports_chosen = true;
}

// Converting a double outside long's range is undefined behaviour, so the speed is first held
// within a billion either way, which fits even a 32-bit long.
long whole_speed(double value) { return static_cast<long>(std::clamp(value, -1e9, 1e9)); }

// Relies on link.caller being filled in already, since the speed is parsed back from its text;
// numeric_value skips the leading blank in " 19200".
void open_chosen_line(Link& link, const LineChoice& choice) {
    long speed = whole_speed(numeric_value(link.caller.line_speed_text));
    switch (choice.kind) {
    case LineChoice::Kind::port:
        link.line = link.devices.open_line(link.config.com_port, speed, choice.seven_even_one);
        break;
    case LineChoice::Kind::handle:
        link.line = link.devices.open_handle(choice.fd, choice.handle, speed, choice.seven_even_one);
        break;
    case LineChoice::Kind::stdio: link.line = link.devices.open_stdio(); break;
    }
}

// Gathers what the decision needs from the devices, decides, and carries
// the decision out.
void take_drop_file(Link& link, const DropFile& drop) {
    StartInputs in;
    in.config = link.config;
    in.drop = drop;
    in.node_given = link.state.node_given;
    in.node_text = link.state.node_text;
    in.speed_override = link.state.speed_override;
    if (drop.line == DropFile::Line::handed_terminal || drop.line == DropFile::Line::handed_telnet)
        in.handle_kind = link.devices.handle_kind(drop.handle);
    if (is_sysop_call(drop)) in.carrier_at_probe = link.devices.probe_carrier(link.config.com_port);
    in.drop.minutes_left = minutes_allowed(drop, link.clock.local_now(), link.clock.utc_offset_minutes());
    StartDecision decision = decide_start(in);
    if (drop.charset && !link.state.charset_given) link.state.charset = *drop.charset;
    link.state.access_level = drop.access_level;

    link.caller = decision.caller;
    link.state.node_text = decision.node_text;
    link.timing.host_minutes_left = decision.host_minutes_left;
    link.state.snoop_on = true;
    link.state.local_mode = decision.local;
    if (link.config.com_port == "COM0") {
        link.console->write("LOCAL WORKSTATION MODE");
        link.console->new_line();
        link.console->flush();
        link.devices.pause(local_notice_pause);
    }
    if (!decision.local) open_chosen_line(link, decision.line);
    link.state.step = StartupStep::none;
}

// The file named, found in any case; a folder names the one drop file in it.
std::string drop_file_path(Link& link) {
    std::string path = platform::find_any_case(link.path(link.config.drop_file_path));
    return platform::is_folder(path) ? drop_file_in_folder(path) : path;
}

// BBSDEV.DRP when its variable named the file, else as the name says.
const DropFormat& drop_format(Link& link, const std::string& path) {
    return link.state.drop_file_from_environment ? bbsdev_format() : drop_format_for(path);
}

DropFile read_named_drop_file(Link& link) {
    const std::string path = drop_file_path(link);
    return drop_format(link, path).read(path);
}

// `early` is the drop file as read before the console step, if it was.
void read_drop_file(Link& link, const std::optional<DropFile>& early) {
    link.state.step = StartupStep::drop_file;
    take_drop_file(link, early ? *early : read_named_drop_file(link));
}

// A drop file whose line may be the door's own standard streams is read
// before the console step, so the sysop's screen leaves those streams alone,
// as a stdio port does. Any failure to read it is the drop-file step's to
// report.
std::optional<DropFile> read_drop_file_early(Link& link) {
    try {
        const std::string path = drop_file_path(link);
        const DropFormat& format = drop_format(link, path);
        if (!format.read_early) return std::nullopt;
        return format.read(path);
    } catch (const platform::DoorError&) {
        return std::nullopt;
    }
}

// Must agree with line_named, which picks stdio for the same case: a telnet hand-over whose
// descriptor is no socket.
bool uses_stdio(Link& link, const std::optional<DropFile>& drop) {
    return drop && drop->line == DropFile::Line::handed_telnet &&
           link.devices.handle_kind(drop->handle) != platform::HandleKind::socket;
}

// The caller's line is the terminal the door runs on: no console there.
bool line_is_own_terminal(Link& link, const std::optional<DropFile>& drop) {
    if (drop && drop->line != DropFile::Line::handed_terminal) return false;
    int handle = drop && link.devices.handle_kind(drop->handle) == platform::HandleKind::terminal ? drop->handle : -1;
    return link.devices.is_own_terminal(link.config.com_port, handle);
}

// The console is the sysop's terminal unless the caller's line is the
// process's own standard input and output, or its own terminal.
void open_console(Link& link, bool want_terminal) {
    if (!want_terminal || !link.console->headless()) return;
    link.console = link.devices.open_console();
}

// --charset SET or --charset=SET at `i` (moved past its value); none for
// any other argument or an unknown set, which the door's command line
// refuses before a call starts.
std::optional<Charset> charset_option(const std::vector<std::string>& arguments, std::size_t& i) {
    const std::string& argument = arguments[i];
    if (argument.starts_with("--charset=")) return charset_named(argument.substr(10));
    if (argument != "--charset" || i + 1 >= arguments.size()) return std::nullopt;
    return charset_named(arguments[++i]);
}

}  // namespace

std::string door_option_problem(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--charset" || argument.starts_with("--charset=")) {
            const bool has_value = argument != "--charset" || i + 1 < arguments.size();
            if (!has_value || !charset_option(arguments, i)) return "orvdoor: --charset takes cp437, utf-8 or ascii";
        } else if (argument == "--drop-file" && i + 1 >= arguments.size()) {
            return "orvdoor: --drop-file needs the drop file or its folder";
        } else if (i == 0 && argument.starts_with("--") && argument != "--plain" && argument != "--drop-file" &&
                   !argument.starts_with("--drop-file=")) {
            return "orvdoor: " + argument + " is no option of the door";
        }
    }
    return {};
}

// in_word tells whether the previous character belonged to a word: a first letter is raised and
// later ones are lowered. Digits, blanks and the apostrophe end a word, so r2d becomes R2D.
void capitalise_name(std::string& name) {
    bool in_word = false;
    for (char& ch : name) {
        int c = static_cast<unsigned char>(ch);
        if (!in_word && c >= 97 && c <= 122) ch = static_cast<char>(c - 32);
        else if (in_word && c >= 65 && c <= 90) ch = static_cast<char>(c + 32);
        in_word = !(c < 65 || (c >= 91 && c <= 95) || c > 123);
    }
}

void read_command_line(Link& link) {
    // The drop file named here keeps its case; the rest of the line is read
    // upper-cased as ever.
    std::vector<std::string> rest;
    link.state.drop_file_override.clear();
    for (std::size_t i = 0; i < link.arguments.size(); ++i) {
        const std::string& argument = link.arguments[i];
        if (argument.size() > 3 && (argument.starts_with("/D=") || argument.starts_with("/d=")))
            link.state.drop_file_override = argument.substr(3);
        else if ((argument == "-d" || argument == "--drop-file") && i + 1 < link.arguments.size())
            link.state.drop_file_override = link.arguments[++i];
        else if (argument.starts_with("--drop-file=")) link.state.drop_file_override = argument.substr(12);
        else if (argument == "--plain") link.state.plain = true;
        else if (auto set = charset_option(link.arguments, i)) {
            link.state.charset = *set;
            link.state.charset_given = true;
        } else rest.push_back(argument);
    }
    std::string line;
    for (const auto& argument : rest) line += (line.empty() ? "" : " ") + argument;
    auto first = line.find_first_not_of(' ');
    line.erase(0, first == std::string::npos ? line.size() : first);
    line = upper_cased(line);
    double node = numeric_value(line);
    link.state.node_given =
        !line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) ||
                          ((line[0] == '-' || line[0] == '+' || line[0] == '.') && line.size() > 1));
    link.state.node_text = number_text(node < 1 ? 1 : node);
    link.state.speed_override = 0;
    if (line.find("/C") != std::string::npos) link.state.speed_override = 19200;
    auto equals = line.find("/C=");
    if (equals != std::string::npos) {
        std::string speed = line.substr(equals + 3, 5);
        if (!speed.empty()) link.state.speed_override = numeric_value(speed);
    }
}

void start_door(Link& link) {
    read_command_line(link);
    read_configuration(link);
    if (!link.state.drop_file_override.empty()) link.config.drop_file_path = link.state.drop_file_override;
    // A host that writes BBSDEV.DRP names it in the environment, over the rest.
    if (std::string named = link.devices.environment("BBSDEV_DRP"); !named.empty()) {
        link.config.drop_file_path = named;
        link.state.drop_file_from_environment = true;
    }
    auto early = read_drop_file_early(link);
    open_console(link, !link.devices.is_stdio(link.config.com_port) && !uses_stdio(link, early) &&
                           !line_is_own_terminal(link, early));
    read_drop_file(link, early);
    if (link.state.local_mode) {
        open_console(link, true);
        if (link.console->headless()) {
            link.devices.report("orvdoor: local play needs the sysop's terminal, and there is none");
            end_call(link, ExitStatus::no_terminal);
        }
    }
    start_call_clock(link);
    capitalise_name(link.caller.caller_first_name);
    capitalise_name(link.caller.caller_last_name);
    link.state.start_time_text = time_of_day_text(link);
    draw_status_line(link);
}

}  // namespace orv::door
