#pragma once
// The player's part of a call: the roster, the caller's slot and the dice.

#include <array>
#include <functional>

#include "door/link.hpp"
#include "platform/file_lock.hpp"
#include "platform/files.hpp"
#include "player/dice.hpp"
#include "player/roster.hpp"

namespace orv::player {

struct PlayerCall : door::Link {
    PlayerCall(platform::Devices& devices, platform::Clock& clock, RandomSource& dice, std::string folder,
               std::vector<std::string> arguments)
        : door::Link(devices, clock, std::move(folder), std::move(arguments)), dice(dice) {}

    RandomSource& dice;
    // Herodb as resolved at the first load: the file its link names.
    std::string roster_path;
    Roster roster{};
    // The roster as it stood in the file when this call last read or wrote it.
    Roster roster_as_loaded{};
    int slot = 0;
    // Held from entry to the end of the call: one character, one node.
    std::unique_ptr<platform::FileLock> slot_lock;
    // Held from entry to the end of the call: one caller, one node.
    std::unique_ptr<platform::FileLock> caller_lock;
    int auto_map = 1;
    // Run at entry between reading the caller's record and taking its lock:
    // lets a test stand in for another node acting in that moment.
    std::function<void()> between_read_and_lock;
    // Who slew the caller's character, when a champion of another realm did
    // (slain_by 11): his title, name and realm; empty when it is not known.
    std::function<std::string()> champion_slayer;

    PlayerState& player() { return roster[static_cast<std::size_t>(slot)]; }
};

const std::string& roster_path(PlayerCall& call);
void load_roster(PlayerCall& call);
void save_roster(PlayerCall& call);
// The game's own end of a call: the roster saved, then back to the BBS.
[[noreturn]] void save_and_leave(PlayerCall& call);

inline int roll(PlayerCall& call, int lo, int hi) { return roll(call.dice, lo, hi); }

}  // namespace orv::player
