#include "player/other_characters.hpp"

#include "door/output.hpp"
#include "player/numbers.hpp"
#include "player/roster_merge.hpp"

namespace orv::player {
namespace {

void take_from_file(PlayerCall& call, const Roster& file, std::size_t r) {
    call.roster[r] = file[r];
    call.roster_as_loaded[r] = file[r];
}

}  // namespace

void read_other_characters(PlayerCall& call) {
    // Saves replace the file whole, so a plain read sees one save or the next.
    auto file = read_roster_file(roster_path(call));
    for (std::size_t r = 1; r <= roster_records; ++r)
        if (static_cast<int>(r) != call.slot) take_from_file(call, file.slots, r);
}

std::unique_ptr<platform::FileLock> hold_character(PlayerCall& call, int slot) {
    return platform::FileLock::try_lock(slot_lock_path(roster_path(call), slot));
}

void save_meeting(PlayerCall& call, int slot, const PlayerState& as_read) {
    call.roster_as_loaded[static_cast<std::size_t>(slot)] = as_read;
    save_roster(call);
}

}  // namespace orv::player
