#include "player/roster_merge.hpp"

#include "player/numbers.hpp"

namespace orv::player {
namespace {

void merge_text(std::string& result, const std::string& as_loaded, const std::string& mine, const std::string& in_file,
                std::size_t width) {
    result = fitted(mine, width) == fitted(as_loaded, width) ? in_file : mine;
}

bool claimed(const PlayerState& as_loaded, const PlayerState& mine) {
    return as_loaded.is_free() && encode_record(mine) != encode_record(as_loaded);
}

// A slot number this call wrote (a slayer) that named the slot its new
// character left names where he went; with no place left, a noble he slew
// counts as slain by himself, as a kill by an unrecorded caller does.
void follow_the_move(MergedRoster& merged, const Roster& as_loaded, const Roster& mine, int from) {
    for (int r = 0; r <= static_cast<int>(roster_records); ++r) {
        const auto q = static_cast<std::size_t>(r);
        const PlayerState& written = r == merged.slot ? mine[static_cast<std::size_t>(from)] : mine[q];
        const PlayerState& before = r == merged.slot ? as_loaded[static_cast<std::size_t>(from)] : as_loaded[q];
        if (r == from || written.slain_by != from || before.slain_by == from) continue;
        if (merged.roster[q].slain_by != from) continue;  // the file's record stayed
        if (merged.slot > 0) merged.roster[q].slain_by = static_cast<std::int16_t>(merged.slot);
        else if (r > 0) merged.roster[q].slain_by = static_cast<std::int16_t>(r);
    }
}

}  // namespace

bool same_occupant(const PlayerState& a, const PlayerState& b) {
    if (a.is_free() && b.is_free()) return true;
    return fitted(a.name, name_width) == fitted(b.name, name_width) &&
           fitted(a.owner_name, owner_width) == fitted(b.owner_name, owner_width);
}

PlayerState merge_player(const PlayerState& as_loaded, const PlayerState& mine, const PlayerState& in_file) {
    PlayerState result;
    merge_text(result.name, as_loaded.name, mine.name, in_file.name, name_width);
    merge_text(result.owner_name, as_loaded.owner_name, mine.owner_name, in_file.owner_name, owner_width);
    merge_text(result.last_date, as_loaded.last_date, mine.last_date, in_file.last_date, date_width);
    for (const auto& field : integer_fields) {
        std::int16_t base = field_of(field, as_loaded), own = field_of(field, mine), theirs = field_of(field, in_file);
        std::int16_t& out = field_of(field, result);
        if (own == base) out = theirs;
        else if (theirs == base) out = own;
        else if (field.merge == Merge::added) out = store16(theirs + (own - base));
        else out = own;
    }
    return result;
}

MergedRoster merge_roster(const Roster& as_loaded, const Roster& mine, const Roster& in_file, int slot) {
    MergedRoster merged;
    merged.roster[0] = mine[0];
    merged.slot = slot;
    for (std::size_t r = 1; r <= roster_records; ++r)
        merged.roster[r] =
            same_occupant(as_loaded[r], in_file[r]) ? merge_player(as_loaded[r], mine[r], in_file[r]) : in_file[r];
    if (slot < 1 || same_occupant(as_loaded[slot], in_file[slot])) return merged;
    if (!claimed(as_loaded[slot], mine[slot])) {
        // Cleared or replaced by the sysop while this call played it.
        merged.roster[0] = mine[slot];
        merged.slot = 0;
        merged.gone = true;
        return merged;
    }

    // Another node took this free slot first: its character stays.
    merged.roster[slot] = in_file[slot];
    merged.moved = true;
    for (int r = 1; r <= static_cast<int>(roster_records); ++r) {
        if (r == slot || !in_file[r].is_free() || !(mine[r] == as_loaded[r])) continue;
        merged.roster[r] = mine[slot];
        merged.slot = r;
        follow_the_move(merged, as_loaded, mine, slot);
        return merged;
    }
    merged.roster[0] = mine[slot];
    merged.slot = 0;
    follow_the_move(merged, as_loaded, mine, slot);
    return merged;
}

}  // namespace orv::player
