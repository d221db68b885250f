/*
 * Frees slots of the player file, or puts a backup in its place, while nodes may be playing.
 * remove_character and prune_characters first read the file without a lock to choose slots;
 * free_slots then reads it again under the roster lock and asks a callback about each slot before
 * changing it. restore_roster takes the slot locks first, then the roster lock, and replaces the
 * file. Slot locks are only tried here, not waited for, so these opposite lock orders cannot leave
 * two commands waiting on each other.
 */
#include "tools/orvdata/roster_care.hpp"

#include <functional>
#include <iostream>
#include <memory>
#include <vector>

#include "door/text.hpp"
#include "platform/error.hpp"
#include "platform/file_lock.hpp"
#include "platform/files.hpp"
#include "player/roster.hpp"
#include "tools/orvdata/bulletin.hpp"
#include "tools/orvdata/whole_files.hpp"
#include "tools/orvdata/tool_clock.hpp"

namespace orv::orvdata {
namespace {

using player::PlayerState;

// Slots are numbered from 1 and index the roster directly, so loops over them run from 1 to slots
// inclusive.
constexpr int slots = static_cast<int>(player::roster_records);

int refuse(const std::string& message) {
    std::cerr << "orvdata: " << message << "\n";
    return 1;
}

std::string shown_name(const PlayerState& p) {
    std::string name = p.name;
    // For a name of blanks only, the search gives npos, which wraps to 0 when 1 is added, so the
    // whole name is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    return door::shown_text(name);
}

// The file as the door reads it, refused when it is no player file.
bool read_players(const std::string& path, player::Roster& roster, std::string& problem) {
    std::string bytes, ignored, why;
    if (!read_start(path, player::record_size * player::roster_records, bytes, &why)) {
        problem = "cannot read " + path + ": " + why;
        return false;
    }
    // roster_bulletin serves as the check here and its text is thrown away; decode_roster runs
    // only on bytes it accepted.
    if (!roster_bulletin(bytes, false, ignored, problem)) {
        problem = path + " " + problem;
        return false;
    }
    roster = player::decode_roster(bytes).slots;
    return true;
}

// Days since a last entry, from its month and day: the file keeps no year,
// so an entry is taken to be within the last year.
int days_since(const std::string& last_date, const platform::LocalTime& today) {
    // Reads two digits at a position of "mm-dd", so last_date needs at least five characters.
    auto number = [&](std::size_t at) { return (last_date[at] - '0') * 10 + (last_date[at + 1] - '0'); };
    static constexpr int month_start[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    int month = number(0), day = number(3);
    // -1 is never more than the days asked for, so prune leaves a character with such a date
    // alone.
    if (month < 1 || month > 12 || day < 1 || day > 31) return -1;
    // Entry 12-30 seen on 5 January: then is 334 + 30 = 364 and now is 0 + 5 = 5, so the answer is
    // 5 + 365 - 364 = 6 days.
    int then = month_start[month - 1] + day, now = month_start[(today.month + 11) % 12] + today.day;
    return now >= then ? now - then : now + 365 - then;
}

struct Freed {
    int slot;
    std::string name, last;
};

// What becomes of a chosen slot, decided from the file as it holds it under
// the save lock: freed, kept quietly, or refused with a line of its own.
enum class Verdict { free_it, keep, refuse };
using StillChosen = std::function<Verdict(int slot, const PlayerState& now)>;

// Frees the chosen slots under the save lock, each while its own slot lock
// is held, deciding each from the file as it is then; those being played are
// left and named.
int free_slots(const std::string& path, const std::vector<int>& chosen, const StillChosen& still_chosen, bool dry_run,
               const char* verb) {
    const std::string file = platform::resolved_path(path);
    // Declared outside the block so that the slot locks outlast the roster lock and are held
    // through the write and the folder sync.
    std::vector<std::unique_ptr<platform::FileLock>> held;
    std::vector<Freed> freed;
    bool refused = false;
    platform::remove_leftover_temporaries(file);
    {
        platform::FileLock lock(player::roster_lock_path(file));
        auto roster = player::read_roster_file(file).slots;  // as it stands under the lock
        for (int slot : chosen) {
            auto& p = roster[static_cast<std::size_t>(slot)];
            Verdict verdict = still_chosen(slot, p);
            if (verdict != Verdict::free_it) {
                refused = refused || verdict == Verdict::refuse;
                continue;
            }
            // Only a slot due to be freed is tried. A busy one is skipped and makes the status 1,
            // while the others are still freed.
            auto playing = platform::FileLock::try_lock(player::slot_lock_path(file, slot));
            if (!playing) {
                std::cerr << "orvdata: " << shown_name(p) << " (slot " << slot
                          << ") is being played on a node; try again when the call has ended\n";
                refused = true;
                continue;
            }
            // p refers into roster and is overwritten two lines on, so the name and date for the
            // report are copied first.
            freed.push_back({slot, shown_name(p), p.last_date.substr(0, 5)});
            held.push_back(std::move(playing));
            p = player::free_player();
        }
        // One write covers all the freed slots. A dry run goes through the same verdicts and
        // locks, and leaves out only the write and the sync.
        if (!dry_run && !freed.empty()) player::write_roster_file(file, roster);
    }
    if (!dry_run && !freed.empty()) platform::sync_folder_of(file);
    // Reported after the write, so that a DoorError thrown there does not leave slots listed as
    // freed.
    for (const auto& f : freed)
        std::cout << "orvdata: " << verb << " slot " << f.slot << ", " << f.name << " (last entry " << f.last << ")\n";
    return refused ? 1 : 0;
}

bool named(const PlayerState& p, const std::string& who) {
    return !p.is_free() && door::upper_cased(shown_name(p)) == door::upper_cased(who);
}

}  // namespace

int remove_character(const std::string& path, const std::string& who) {
    player::Roster roster;
    std::string problem;
    if (!read_players(path, roster, problem)) return refuse(problem);
    int slot = 0;
    bool digits = !who.empty() && who.find_first_not_of("0123456789") == std::string::npos;
    if (digits) {
        // The length is tested before stoi, so a long number cannot overflow: "07" is slot 7,
        // while "007" becomes 0 and is refused.
        slot = who.size() <= 2 ? std::stoi(who) : 0;
        if (slot < 1 || slot > slots) return refuse("slot " + who + " is not a slot of the player file (1 to 10)");
        if (roster[static_cast<std::size_t>(slot)].is_free()) return refuse("slot " + who + " is free already");
    } else {
        for (int r = 1; r <= slots && slot == 0; ++r)
            if (named(roster[static_cast<std::size_t>(r)], who)) slot = r;
        if (slot == 0) return refuse("no character named " + who + " in " + path);
    }
    // The slot may have changed hands since the look-up above.
    auto still_chosen = [&](int at, const PlayerState& now) {
        if (now.is_free()) {
            std::cerr << "orvdata: slot " << at << " is free already\n";
            return Verdict::refuse;
        }
        // A number frees whoever holds the slot now; a name must still match.
        if (digits || named(now, who)) return Verdict::free_it;
        std::cerr << "orvdata: slot " << at << " no longer holds " << who << " (it holds " << shown_name(now)
                  << " now); nothing was freed\n";
        return Verdict::refuse;
    };
    try {
        return free_slots(path, {slot}, still_chosen, false, "freed");
    } catch (const platform::DoorError& failure) {
        return refuse("cannot write " + path + ": " + platform::failure_detail(failure));
    }
}

int prune_characters(const std::string& path, const std::string& days_text, bool dry_run) {
    // Three digits at most keep stoi in range; a minus sign is refused with the other non-digits.
    if (days_text.empty() || days_text.find_first_not_of("0123456789") != std::string::npos || days_text.size() > 3)
        return refuse("--idle " + days_text + ": give a whole number of days");
    int days = std::stoi(days_text);
    if (days > 365)
        return refuse("--idle " + days_text +
                      ": the player file keeps only the month and day of a last entry, so "
                      "at most 365 days can be told apart");
    player::Roster roster;
    std::string problem;
    if (!read_players(path, roster, problem)) return refuse(problem);
    // Taken once and used again under the lock, so the first choice and the second look count from
    // the same day.
    const platform::LocalTime today = tool_clock().local_now();
    std::vector<int> chosen;
    for (int r = 1; r <= slots; ++r) {
        const auto& p = roster[static_cast<std::size_t>(r)];
        // Strictly more: with --idle 30, an entry 30 days old stays and one 31 days old is chosen.
        if (!p.is_free() && days_since(p.last_date, today) > days) chosen.push_back(r);
    }
    if (chosen.empty()) {
        std::cout << "orvdata: no character's last entry is more than " << days << " days ago\n";
        return 0;
    }
    // A character who played while prune waited for the lock is kept.
    auto still_idle = [&](int, const PlayerState& now) {
        return !now.is_free() && days_since(now.last_date, today) > days ? Verdict::free_it : Verdict::keep;
    };
    try {
        return free_slots(path, chosen, still_idle, dry_run, dry_run ? "would free" : "freed");
    } catch (const platform::DoorError& failure) {
        return refuse("cannot write " + path + ": " + platform::failure_detail(failure));
    }
}

int restore_roster(const std::string& path, const std::string& backup) {
    player::Roster ignored;
    std::string problem, bytes, why;
    // Only checks that the backup reads as a player file; what is put in place is the bytes read
    // next, unaltered.
    if (!read_players(backup, ignored, problem)) return refuse(problem);
    if (!read_whole(backup, bytes, &why)) return refuse("cannot read " + backup + ": " + why);
    try {
        const std::string file = platform::resolved_path(path);
        // No character may be at play: his save would merge into the restored file.
        std::vector<std::unique_ptr<platform::FileLock>> held;
        // Free slots are locked too. A return from inside the loop lets go of the locks already
        // taken, with the player file untouched.
        for (int slot = 1; slot <= slots; ++slot) {
            held.push_back(platform::FileLock::try_lock(player::slot_lock_path(file, slot)));
            if (!held.back())
                return refuse("slot " + std::to_string(slot) + " is being played; nothing was restored (try again " +
                              "when no node plays)");
        }
        platform::FileLock lock(player::roster_lock_path(file));
        platform::replace_file(file, bytes);
    } catch (const platform::DoorError& failure) {
        return refuse("cannot write " + path + ": " + platform::failure_detail(failure));
    }
    std::cout << "orvdata: " << path << " restored from " << backup << "\n";
    return 0;
}

}  // namespace orv::orvdata
