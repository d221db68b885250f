#include "player/game_entry.hpp"

#include "door/call_time.hpp"
#include "door/exits.hpp"
#include "door/input.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "player/creation.hpp"
#include "player/name_tables.hpp"
#include "player/player_call.hpp"

namespace orv::player {
namespace {

constexpr int daily_entries = 20;

[[noreturn]] void already_abroad(PlayerCall& call) {
    door::send_line(call, "Thy crest is already abroad in Orvanth. Return when thy other self has rested.");
    door::return_to_bbs(call);
}

std::string without_trailing_blanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool take_slot(PlayerCall& call, int slot) {
    call.slot_lock = platform::FileLock::try_lock(slot_lock_path(roster_path(call), slot));
    return call.slot_lock != nullptr;
}

// The first free slot that no other new caller is filling right now, and
// that is still free in the file once its lock is held.
int free_slot(PlayerCall& call) {
    for (int r = 1; r <= static_cast<int>(roster_records); ++r) {
        if (!call.roster[static_cast<std::size_t>(r)].is_free() || !take_slot(call, r)) continue;
        load_roster(call);
        if (call.roster[static_cast<std::size_t>(r)].is_free()) return r;
        call.slot_lock.reset();
    }
    return 0;
}

// The caller's slot, held and read again under its lock, so that what entry
// decides (slain, a new day, the entries of the day) is the record as it is
// now; 0 when he has no character. A slot that changed hands between the read
// and the lock is let go and the look-up made again.
int hold_callers_slot(PlayerCall& call) {
    for (int attempt = 0; attempt <= static_cast<int>(roster_records); ++attempt) {
        load_roster(call);
        int slot = find_caller_slot(call);
        if (slot == 0) return 0;
        if (call.between_read_and_lock) call.between_read_and_lock();
        // Held by a node where a meeting with him is under way.
        if (!take_slot(call, slot)) already_abroad(call);
        load_roster(call);
        if (find_caller_slot(call) == slot) return slot;
        call.slot_lock.reset();
    }
    already_abroad(call);
}

void apply_daily_rules(PlayerCall& call) {
    auto& p = call.player();
    std::string today = door::date_text(call);
    if (p.last_date.substr(0, 5) != today.substr(0, 5)) {
        p.last_date = today;
        p.turns = daily_turns;
        p.calls_today = 0;
    } else {
        p.calls_today = static_cast<std::int16_t>(p.calls_today < 32767 ? p.calls_today + 1 : 32767);
    }
    if (p.calls_today > daily_entries) {
        door::send_line(call, "Thou hast journeyed far enough this day.");
        save_and_leave(call);
    }
}

// A champion of another realm is named as the league's journal holds him;
// another slayer outside the roster can only come from a damaged file and is
// taken as a death of the character's own.
void tell_slayer(PlayerCall& call) {
    int slayer = call.player().slain_by;
    if (slayer == slain_by_champion) {
        std::string who = call.champion_slayer ? call.champion_slayer() : std::string();
        door::send_line(call, "Thou hast been slain by  " + (who.empty() ? "a champion of another realm" : who));
        return;
    }
    if (slayer < 0 || slayer > static_cast<int>(roster_records)) slayer = call.slot;
    const auto& by = call.roster[static_cast<std::size_t>(slayer)];
    door::send_line(call, "Thou hast been slain by  " + NameTables::title(by.level) + " " + door::shown_text(by.name));
}

}  // namespace

std::string caller_key(const PlayerCall& call) {
    return without_trailing_blanks(call.caller.caller_name.substr(0, owner_width));
}

int find_caller_slot(const PlayerCall& call) {
    const std::string caller = caller_key(call);
    for (int r = 1; r <= static_cast<int>(roster_records); ++r)
        if (without_trailing_blanks(call.roster[static_cast<std::size_t>(r)].owner_name) == caller) return r;
    return 0;
}

void game_entry(PlayerCall& call) {
    door::send_text(call, "Do you want color graphics? <Y/N>");
    // A screen reader speaks colour sequences as noise: plain mode has none.
    call.output.colour_on = door::get_reply(call) == "Y" && !call.state.plain;
    // Held from before the look-up to the end of the call, so one caller on
    // two nodes cannot make two characters before either is saved.
    call.caller_lock = platform::FileLock::try_lock_transient(caller_lock_path(roster_path(call), caller_key(call)));
    if (!call.caller_lock) already_abroad(call);
    int slot = hold_callers_slot(call);
    if (slot > 0) {
        call.slot = slot;
        call.auto_map = 1;
        apply_daily_rules(call);
        if (call.player().slain_by == 0) return;
        tell_slayer(call);
        create_character(call);
        return;
    }
    call.slot = free_slot(call);
    if (call.slot > 0) {
        call.player().bank_gold = 0;
        call.player().owner_name = call.caller.caller_name;
    } else {
        door::send_line(call, "The Great Hall is full; this journey will not be recorded.");
        call.devices.log_failure(
            roster_path(call) + ": all " + std::to_string(roster_records) +
            " slots are taken, so a new caller plays unsaved; free slots with orvdata prune or remove");
    }
    create_character(call);
}

}  // namespace orv::player
