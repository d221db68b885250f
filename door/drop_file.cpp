#include "door/drop_file.hpp"

#include <algorithm>
#include <cctype>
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
bool is_bbsdev_name(const std::string& path) { return file_name_of(path) == "BBSDEV.DRP"; }
bool is_dorinfo_name(const std::string& path) {
    const std::string name = file_name_of(path);
    return name.size() == 12 && name.starts_with("DORINFO") && name.ends_with(".DEF");
}

// The last row's file is also read for any name no other row has:
// DORINFOx.DEF's layout, whatever the file is called.
const DropFormat formats[] = {
    {is_door32_name, read_door32, true}, {is_doorsys_name, read_doorsys, false}, {is_chain_name, read_chain, false},
    {is_bbsdev_name, read_bbsdev, true}, {is_dorinfo_name, read_dorinfo, false},
};

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
    throw platform::DoorError{platform::err::bad_file_name_or_number, path, 0, why};
}

// "2026-05-01T17:30", with seconds, fractions, and "Z" or an offset as
// "+02:00" or "-0500" where written; a blank for the T is taken too.
std::optional<IsoTime> iso_time(const std::string& text) {
    auto digits = [&](std::size_t at, std::size_t count, int& value) {
        if (at + count > text.size()) return false;
        value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    IsoTime time;
    auto& at = time.at;
    if (!digits(0, 4, at.year) || text.size() < 16 || text[4] != '-' || !digits(5, 2, at.month) || text[7] != '-' ||
        !digits(8, 2, at.day) || (text[10] != 'T' && text[10] != 't' && text[10] != ' ') || !digits(11, 2, at.hour) ||
        text[13] != ':' || !digits(14, 2, at.minute))
        return std::nullopt;
    std::size_t next = 16;
    if (next < text.size() && text[next] == ':') {
        if (!digits(next + 1, 2, at.second)) return std::nullopt;
        next += 3;
        if (next < text.size() && (text[next] == '.' || text[next] == ',')) {
            ++next;
            while (next < text.size() && std::isdigit(static_cast<unsigned char>(text[next]))) ++next;
        }
    }
    if (next < text.size() && (text[next] == 'Z' || text[next] == 'z')) {
        time.offset_minutes = 0;
        ++next;
    } else if (next < text.size() && (text[next] == '+' || text[next] == '-')) {
        int hours = 0, minutes = 0;
        const bool colon = next + 3 < text.size() && text[next + 3] == ':';
        if (!digits(next + 1, 2, hours) || !digits(next + (colon ? 4 : 3), 2, minutes)) return std::nullopt;
        time.offset_minutes = (text[next] == '-' ? -1 : 1) * (hours * 60 + minutes);
        next += colon ? 6 : 5;
    }
    if (next != text.size() || at.month < 1 || at.month > 12 || at.day < 1 || at.day > 31 || at.hour > 23 ||
        at.minute > 59 || at.second > 60)
        return std::nullopt;
    return time;
}

double minutes_of(const platform::LocalTime& t) {
    return static_cast<double>(platform::days_from_civil(t.year, t.month, t.day)) * 1440 + t.hour * 60 + t.minute +
           t.second / 60.0;
}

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

const DropFormat& bbsdev_format() {
    for (const auto& format : formats)
        if (format.read == read_bbsdev) return format;
    return formats[0];
}

std::string drop_file_in_folder(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& name : platform::folder_entries(folder))
        if (std::any_of(std::begin(formats), std::end(formats),
                        [&](const DropFormat& format) { return format.is_named(name); }))
            found.push_back(name);
    std::sort(found.begin(), found.end());
    if (found.empty())
        refuse(folder, "it holds no drop file (DOOR32.SYS, DOOR.SYS, CHAIN.TXT, BBSDEV.DRP or DORINFOx.DEF)");
    if (found.size() > 1)
        refuse(folder,
               "it holds more than one drop file (" + found[0] + " and " + found[1] + "): name the one to read");
    return folder + (folder.ends_with('/') ? "" : "/") + found[0];
}

double minutes_until(const IsoTime& then, const platform::LocalTime& now, int local_offset) {
    const double then_utc = minutes_of(then.at) - then.offset_minutes.value_or(local_offset);
    return then_utc - (minutes_of(now) - local_offset);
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

double minutes_allowed(const DropFile& drop, const platform::LocalTime& now, int local_offset) {
    if (!drop.logoff) return drop.minutes_left;
    const double until = std::max(1.0, std::floor(minutes_until(*drop.logoff, now, local_offset)));
    return drop.minutes_left > 0 && drop.minutes_left < until ? drop.minutes_left : until;
}

// BBSDEV.DRP 1.x, nineteen lines of UTF-8: version, comm type, comm
// parameters, handle, user key, columns, rows, ANSI, RIP, CTerm version,
// logoff time, encoding, locale, host software, board, sysop, access level,
// node, and whether the operator's side shows the call. A field the door
// cannot use refuses the file, naming its line: the format's own rule.
DropFile read_bbsdev(const std::string& path) {
    auto lines = platform::read_lines(path, 19);
    if (lines[0].starts_with("\xEF\xBB\xBF")) lines[0].erase(0, 3);
    for (auto& line : lines) line = trimmed(line);
    auto line_refused = [&](int number, const std::string& what) {
        refuse(path, "its line " + std::to_string(number) + ", " + what);
    };
    if (lines[0] != "1" && !lines[0].starts_with("1.")) line_refused(1, "the version, is not 1.x");
    DropFile drop;
    const std::string type = upper_cased(lines[1]);
    if (type == "LOCAL") {
        drop.line = DropFile::Line::local;
    } else if (type == "STDIO") {
        drop.line = DropFile::Line::handed_telnet;  // no descriptor: the door's standard streams
    } else if (type == "SOCKET") {
        const std::string& number = lines[2];
        if (number.empty() || number.size() > 6 || !std::all_of(number.begin(), number.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            }))
            line_refused(3, "the socket's descriptor, is not a number");
        drop.line = DropFile::Line::handed_telnet;
        drop.handle = std::stoi(number);
    } else {
        line_refused(2, "the comm type, is not local, stdio or socket");
    }
    std::string held;
    drop.first_field = from_terminal(Charset::utf8, held, lines[3]);
    if (drop.first_field.empty()) line_refused(4, "the caller's handle, is empty");
    if (!lines[10].empty()) {
        drop.logoff = iso_time(lines[10]);
        if (!drop.logoff) line_refused(11, "the logoff time, is not an ISO 8601 time");
    }
    if (!lines[11].empty()) {
        drop.charset = charset_named(lines[11]);
        if (!drop.charset) line_refused(12, "the encoding, is none of IBM437, UTF-8 and US-ASCII");
    }
    const std::string level = upper_cased(lines[16]);
    if (level != "SYSOP" && level != "COSYSOP" &&
        (level.empty() ||
         !std::all_of(level.begin(), level.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })))
        line_refused(17, "the access level, is not sysop, cosysop or a number");
    drop.access_level = lines[16];
    drop.node = numeric_value(lines[17]);
    return drop;
}

}  // namespace orv::door
