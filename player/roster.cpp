#include "player/roster.hpp"

#include "platform/error.hpp"
#include "platform/files.hpp"

namespace orv::player {

RosterFile read_roster_file(const std::string& path) {
    std::string bytes = platform::read_prefix(path, record_size * roster_records);
    if (bytes.size() < record_size * roster_records) throw platform::DoorError{platform::err::input_past_end};
    RosterFile file;
    for (std::size_t r = 1; r <= roster_records; ++r)
        file.slots[r] = decode_record(std::string_view(bytes).substr(record_size * (r - 1), record_size));
    return file;
}

void write_roster_file(const std::string& path, const Roster& roster) {
    std::string bytes;
    bytes.reserve(record_size * roster_records);
    for (std::size_t r = 1; r <= roster_records; ++r) bytes += encode_record(roster[r]);
    platform::replace_file_head(path, bytes);
}

std::string roster_lock_path(const std::string& path) { return path + ".lock"; }

std::string slot_lock_path(const std::string& path, int slot) { return path + ".slot" + std::to_string(slot); }

}  // namespace orv::player
