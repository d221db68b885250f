#include "tools/orvdata/whole_files.hpp"

#include <limits>

#include "platform/error.hpp"
#include "platform/files.hpp"

namespace orv::orvdata {

// Through the door's own file layer: regular files only (a FIFO or a device
// named by mistake is refused at once), and outputs replaced through a
// temporary file made exclusively beside them, never through a link.

bool read_whole(const std::string& path, std::string& out) {
    return read_start(path, std::numeric_limits<std::size_t>::max(), out);
}

bool read_start(const std::string& path, std::size_t limit, std::string& out) {
    try {
        out = platform::read_prefix(path, limit);
    } catch (const platform::DoorError&) {
        return false;
    }
    return true;
}

bool write_whole(const std::string& path, const std::string& bytes) {
    try {
        platform::replace_file(path, bytes);
    } catch (const platform::DoorError&) {
        return false;
    }
    return true;
}

}  // namespace orv::orvdata
