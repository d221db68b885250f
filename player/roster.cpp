#include "player/roster.hpp"

#include <limits>

#include "platform/error.hpp"
#include "platform/files.hpp"

namespace orv::player {

RosterFile read_roster_file(const std::string& path) {
    std::string bytes = platform::read_prefix(path, std::numeric_limits<std::size_t>::max());
    if (bytes.size() < record_size * roster_records) throw platform::DoorError{platform::err::input_past_end};
    RosterFile file;
    for (std::size_t r = 1; r <= roster_records; ++r)
        file.slots[r] = decode_record(std::string_view(bytes).substr(record_size * (r - 1), record_size));
    file.tail = bytes.substr(record_size * roster_records);
    return file;
}

void write_roster_file(const std::string& path, const Roster& roster, const std::string& tail) {
    std::string bytes;
    bytes.reserve(record_size * roster_records + tail.size());
    for (std::size_t r = 1; r <= roster_records; ++r) bytes += encode_record(roster[r]);
    bytes += tail;
    platform::replace_file(path, bytes);
}

std::string roster_lock_path(const std::string& path) { return path + ".lock"; }

}  // namespace orv::player
