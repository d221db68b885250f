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

// The caller's payment, added to both the file and the roster as loaded, so
// his own save later neither repeats nor undoes it.
void pay(PlayerState& target, const PlayerState& before, const PlayerState& after) {
    for (const auto& field : integer_fields)
        if (field.merge == Merge::added)
            field_of(field, target) =
                store16(field_of(field, target) + (field_of(field, after) - field_of(field, before)));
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

void save_meeting(PlayerCall& call, int slot, const PlayerState& as_read, const PlayerState* payer_before) {
    const std::string path = roster_path(call);
    const auto r = static_cast<std::size_t>(slot);
    const auto own = static_cast<std::size_t>(call.slot);
    {
        if (call.line) call.line->flush();
        platform::remove_leftover_temporaries(path);
        platform::FileLock lock(roster_lock_path(path), [&] { door::check_carrier(call); });
        auto file = read_roster_file(path);
        if (same_occupant(as_read, file.slots[r])) file.slots[r] = merge_player(as_read, call.roster[r], file.slots[r]);
        // Only into the caller's own saved record: a caller not in the file yet
        // keeps his payment in memory until his save, as he keeps his gains.
        if (payer_before && own > 0 && !file.slots[own].is_free() &&
            same_occupant(call.roster_as_loaded[own], file.slots[own])) {
            pay(file.slots[own], *payer_before, call.roster[own]);
            pay(call.roster_as_loaded[own], *payer_before, call.roster[own]);
        }
        write_roster_file(path, file.slots);
        take_from_file(call, file.slots, r);
    }
    platform::sync_folder_of(path);
}

}  // namespace orv::player
