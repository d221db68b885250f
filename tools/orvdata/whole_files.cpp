#include "tools/orvdata/whole_files.hpp"

#include <cstring>
#include <limits>

#include "platform/error.hpp"
#include "platform/files.hpp"

namespace orv::orvdata {
namespace {

// The system's reason, or what is wrong with the file.
void explain(const platform::DoorError& failure, std::string* why) {
    if (!why) return;
    if (failure.system_error != 0) *why = std::strerror(failure.system_error);
    else if (!failure.problem.empty()) *why = failure.problem;
    else *why = "error " + std::to_string(failure.number);
}

}  // namespace

// Through the door's own file layer: regular files only (a FIFO or a device
// named by mistake is refused at once), and outputs replaced through a
// temporary file made exclusively beside them, never through a link.

bool read_whole(const std::string& path, std::string& out, std::string* why) {
    return read_start(path, std::numeric_limits<std::size_t>::max(), out, why);
}

bool read_start(const std::string& path, std::size_t limit, std::string& out, std::string* why) {
    try {
        out = platform::read_prefix(path, limit);
    } catch (const platform::DoorError& failure) {
        explain(failure, why);
        return false;
    }
    return true;
}

bool write_whole(const std::string& path, const std::string& bytes, std::string* why) {
    try {
        platform::replace_file(path, bytes);
    } catch (const platform::DoorError& failure) {
        explain(failure, why);
        return false;
    }
    return true;
}

}  // namespace orv::orvdata
