#include "door/exits.hpp"
#include "door/output.hpp"
#include "platform/file_lock.hpp"
#include "platform/files.hpp"
#include "player/player_call.hpp"
#include "player/roster_merge.hpp"

namespace orv::player {

const std::string& roster_path(PlayerCall& call) {
    // Resolved once a call: a Herodb shared between node folders through a
    // link stays shared, with its lock and its replacement beside the file.
    if (call.roster_path.empty()) call.roster_path = platform::resolved_path(call.path(roster_file_name));
    return call.roster_path;
}

void load_roster(PlayerCall& call) {
    auto file = read_roster_file(roster_path(call));
    for (std::size_t r = 1; r <= roster_records; ++r) call.roster[r] = file.slots[r];
    call.roster_as_loaded = call.roster;
}

void save_roster(PlayerCall& call) {
    const std::string path = roster_path(call);
    MergedRoster merged;
    {
        // What the caller was told goes out before any wait for the lock, and
        // the leftovers of killed saves are swept before it is held.
        if (call.line) call.line->flush();
        platform::remove_leftover_temporaries(path);
        // A hang-up or a dropped line while another node holds the lock ends
        // the call with nothing saved, as any carrier loss does.
        platform::FileLock lock(roster_lock_path(path), [&] { door::check_carrier(call); });
        auto file = read_roster_file(path);
        merged = merge_roster(call.roster_as_loaded, call.roster, file.slots, call.slot);
        write_roster_file(path, merged.roster);
    }
    platform::sync_folder_of(path);
    call.roster = merged.roster;
    call.roster_as_loaded = merged.roster;
    if (merged.gone) {
        call.slot_lock.reset();
        door::send_line(call, "Thy crest is gone from the Great Hall; this journey could not be recorded.");
    }
    if (merged.moved && merged.slot == 0)
        door::send_line(call, "The Great Hall is full; thy crest could not be recorded.");
    if (merged.moved && merged.slot > 0)
        if (auto lock = platform::FileLock::try_lock(slot_lock_path(path, merged.slot)))
            call.slot_lock = std::move(lock);
    call.slot = merged.slot;
}

void save_and_leave(PlayerCall& call) {
    save_roster(call);
    door::return_to_bbs(call);
}

}  // namespace orv::player
