#include "door/door_def_check.hpp"

#include <cctype>

#include "door/text.hpp"
#include "platform/system_log.hpp"

namespace orv::door {
namespace {

bool has_control_byte(const std::string& text) {
    for (unsigned char c : text)
        if (c < 32 || c == 127) return true;
    return false;
}

// Leading blanks were skipped when the field was read; a number starts it.
bool starts_with_number(const std::string& text) {
    std::size_t at = text.find_first_not_of("+-");
    if (at == std::string::npos) return false;
    if (text[at] == '.') ++at;
    return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
}

std::string minutes_problem(const std::string& text) {
    if (!starts_with_number(text)) return "is no number, so it reads as 0 minutes";
    if (numeric_value(text) <= 0) return "is no time at all";
    return {};
}

}  // namespace

std::vector<std::string> door_def_warnings(const std::vector<std::string>& fields) {
    std::vector<std::string> warnings;
    auto warn = [&](std::size_t line, const std::string& what) {
        warnings.push_back("DOOR.DEF line " + std::to_string(line) + " holds \"" +
                           platform::printable_ascii(fields[line - 1]) + "\", " + what);
    };
    if (fields.size() < 8) return warnings;
    for (std::size_t line : {1u, 2u, 3u, 5u})
        if (has_control_byte(fields[line - 1])) warn(line, "with a control byte in it");
    if (fields[2].empty()) warn(3, "which names no drop file");
    const std::string& port = fields[3];
    if (port != "COM0" && port != "COM1" && port != "COM2")
        warn(4, "which is no port: COM0 for local play, COM1 or COM2 for a call");
    if (auto problem = minutes_problem(fields[6]); !problem.empty())
        warn(7, "the minutes a reply may wait, which " + problem + ": every reply times out at once");
    if (auto problem = minutes_problem(fields[7]); !problem.empty())
        warn(8, "the minutes of a call, which " + problem + ": every call ends at once");
    return warnings;
}

}  // namespace orv::door
