#include "player/roster.hpp"

#include <cstdint>
#include <cstdio>

#include "platform/error.hpp"
#include "platform/files.hpp"

namespace orv::player {

RosterFile read_roster_file(const std::string& path) {
    std::string bytes = platform::read_prefix(path, record_size * roster_records);
    if (bytes.size() < record_size * roster_records)
        throw platform::DoorError{platform::err::input_past_end, path, 0,
                                  std::to_string(bytes.size()) + " bytes; a player file holds at least " +
                                      std::to_string(record_size * roster_records)};
    return decode_roster(bytes);
}

RosterFile decode_roster(std::string_view bytes) {
    RosterFile file;
    for (std::size_t r = 1; r <= roster_records; ++r)
        file.slots[r] = decode_record(bytes.substr(record_size * (r - 1), record_size));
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

std::string caller_lock_path(const std::string& path, const std::string& caller_key) {
    std::uint64_t hash = 14695981039346656037ULL;  // 64-bit FNV-1a
    for (unsigned char byte : caller_key) hash = (hash ^ byte) * 1099511628211ULL;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return path + ".caller-" + hex;
}

}  // namespace orv::player
