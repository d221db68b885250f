#include "door/output.hpp"
#include "platform/files.hpp"
#include "player/player_call.hpp"
#include "player/roster_merge.hpp"

namespace orv::player {

void load_roster(PlayerCall& call) {
    auto file = read_roster_file(call.path(roster_file_name));
    for (std::size_t r = 1; r <= roster_records; ++r) call.roster[r] = file.slots[r];
    call.roster_as_loaded = call.roster;
}

void save_roster(PlayerCall& call) {
    const std::string path = call.path(roster_file_name);
    MergedRoster merged;
    {
        platform::FileLock lock(roster_lock_path(path));
        auto file = read_roster_file(path);
        merged = merge_roster(call.roster_as_loaded, call.roster, file.slots, call.slot);
        write_roster_file(path, merged.roster, file.tail);
    }
    call.roster = merged.roster;
    call.roster_as_loaded = merged.roster;
    if (merged.moved && merged.slot == 0)
        door::send_line(call, "The Great Hall is full; thy crest could not be recorded.");
    call.slot = merged.slot;
}

}  // namespace orv::player
