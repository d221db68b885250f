#include "door/door32.hpp"

#include <cmath>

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

}  // namespace

bool is_door32_name(const std::string& path) {
    std::string name = upper_cased(path.substr(path.find_last_of('/') + 1));
    return name == "DOOR32.SYS";
}

Door32Drop read_door32(const std::string& path) {
    auto lines = platform::read_lines(path, 11);
    Door32Drop drop;
    std::string type = trimmed(lines[0]);
    if (type != "0" && type != "1" && type != "2")
        throw platform::DoorError{platform::err::bad_file_name_or_number, path, 0,
                                  "its first line, the comm type, is not 0, 1 or 2"};
    drop.comm_type = type[0] - '0';
    double handle = numeric_value(lines[1]);
    drop.handle = handle >= 0 && handle < 1e6 ? static_cast<int>(handle) : -1;
    drop.speed = numeric_value(lines[2]);
    // The handle (the login) names the caller: unique on every host, where
    // a real name is whatever a new user typed, even another user's.
    drop.caller_name = trimmed(lines[6]);
    if (drop.caller_name.empty()) drop.caller_name = trimmed(lines[5]);
    drop.minutes_left = numeric_value(lines[8]);
    drop.node = numeric_value(lines[10]);
    return drop;
}

}  // namespace orv::door
