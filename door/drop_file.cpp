#include "door/drop_file.hpp"

#include <cmath>
#include <vector>

#include "door/text.hpp"
#include "platform/error.hpp"
#include "platform/files.hpp"

namespace orv::door {
namespace {

std::string trimmed(const std::string& text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string file_name_of(const std::string& path) { return upper_cased(path.substr(path.find_last_of('/') + 1)); }

bool is_door32_name(const std::string& path) { return file_name_of(path) == "DOOR32.SYS"; }
bool is_doorsys_name(const std::string& path) { return file_name_of(path) == "DOOR.SYS"; }
bool is_chain_name(const std::string& path) { return file_name_of(path) == "CHAIN.TXT"; }
bool any_name(const std::string&) { return true; }

// The last row takes any name: DORINFOx.DEF's layout, whatever the file is called.
const DropFormat formats[] = {
    {is_door32_name, read_door32, true},
    {is_doorsys_name, read_doorsys, false},
    {is_chain_name, read_chain, false},
    {any_name, read_dorinfo, false},
};

// The first `count` lines, and as many of the next ones up to `wanted` as
// the file holds: later lines of some formats are written by some hosts only.
std::vector<std::string> lines_of(const std::string& path, std::size_t count, std::size_t wanted) {
    try {
        return platform::read_lines(path, wanted);
    } catch (const platform::DoorError& failure) {
        if (failure.number != platform::err::input_past_end) throw;
    }
    return platform::read_lines(path, count);
}

}  // namespace

const DropFormat& drop_format_for(const std::string& path) {
    for (const auto& format : formats)
        if (format.is_named(path)) return format;
    return formats[std::size(formats) - 1];
}

// Twelve lines: BBS name, sysop's first and last names, port, speed and
// framing, a zero, the caller's first and last names, city, emulation,
// security, minutes.
DropFile read_dorinfo(const std::string& path) {
    auto lines = platform::read_lines(path, 12);
    DropFile drop;
    // A whole string, not a literal: g++ 12 at -O3 warns falsely (-Wrestrict) on the literal.
    if (lines[3] == "COM0" || lines[3].empty()) lines[4] = std::string(1, '0');
    drop.first_field = lines[6];
    drop.last_field = lines[7];
    drop.seven_even_one = lines[4].find('E') != std::string::npos;
    drop.speed = numeric_value(lines[4]);
    return drop;
}

// Eleven lines: comm type, handle, speed, BBS name, user number, real name,
// handle (the login), security, minutes left, emulation, node.
DropFile read_door32(const std::string& path) {
    auto lines = platform::read_lines(path, 11);
    DropFile drop;
    std::string type = trimmed(lines[0]);
    if (type != "0" && type != "1" && type != "2")
        throw platform::DoorError{platform::err::bad_file_name_or_number, path, 0,
                                  "its first line, the comm type, is not 0, 1 or 2"};
    drop.line = type == "0"   ? DropFile::Line::local
                : type == "1" ? DropFile::Line::handed_terminal
                              : DropFile::Line::handed_telnet;
    double handle = numeric_value(lines[1]);
    drop.handle = handle >= 0 && handle < 1e6 ? static_cast<int>(handle) : -1;
    drop.speed = numeric_value(lines[2]);
    // The handle (the login) names the caller: unique on every host, where
    // a real name is whatever a new user typed, even another user's.
    drop.first_field = trimmed(lines[6]);
    if (drop.first_field.empty()) drop.first_field = trimmed(lines[5]);
    drop.minutes_left = numeric_value(lines[8]);
    drop.node = numeric_value(lines[10]);
    return drop;
}

// DOOR.SYS as GAP BBS defined it, 52 lines of which the door reads: the
// port ("COM0:" is local play), the speed, the data bits (7 is 7E1), the
// node, the caller's full name, the minutes left and, where the host writes
// it, his alias (the handle) on line 36. Lines 14 (the password) and on are
// where descriptions differ by one; this follows GAP's own, with the
// password on line 14, as the 52-line form every door kit reads has it.
DropFile read_doorsys(const std::string& path) {
    auto lines = lines_of(path, 20, 36);
    DropFile drop;
    std::string port = upper_cased(trimmed(lines[0]));
    if (!port.starts_with("COM"))
        throw platform::DoorError{platform::err::bad_file_name_or_number, path, 0,
                                  "its first line, the comm port, is not COM0: to COM8:"};
    drop.speed = port.starts_with("COM0") ? 0 : numeric_value(lines[1]);
    drop.seven_even_one = trimmed(lines[2]) == "7";
    drop.node = numeric_value(lines[3]);
    drop.first_field = lines.size() >= 36 ? trimmed(lines[35]) : std::string();
    if (drop.first_field.empty()) drop.first_field = trimmed(lines[9]);
    drop.minutes_left = numeric_value(lines[18]);
    return drop;
}

// WWIV's CHAIN.TXT, of which the door reads: the handle (line 2, else the
// real name of line 3), the seconds allowed (16), the speed ("KB" when the
// caller is at the board's own keyboard, line 21), the COM port (0 local,
// line 22) and, where written, the framing (line 31, "7E1").
DropFile read_chain(const std::string& path) {
    auto lines = lines_of(path, 22, 31);
    DropFile drop;
    drop.first_field = trimmed(lines[1]);
    if (drop.first_field.empty()) drop.first_field = trimmed(lines[2]);
    drop.minutes_left = std::floor(numeric_value(lines[15]) / 60);
    const std::string speed = upper_cased(trimmed(lines[20]));
    drop.speed = speed == "KB" || trimmed(lines[21]) == "0" ? 0 : numeric_value(speed);
    drop.seven_even_one = lines.size() >= 31 && upper_cased(trimmed(lines[30])).starts_with("7E");
    return drop;
}

}  // namespace orv::door
