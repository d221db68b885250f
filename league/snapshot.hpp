#pragma once
// A board's realm as one snapshot: its characters as the Great Hall shows
// them, never their owners' names. Body lines after the frame's header:
//
//   league <name>
//   season <id>
//   made 2026-12-21T12:00:00Z
//   after <n>        the number of the board's snapshot before it (none for
//                    a board's first, and after it joins again)
//   character <id> <name> <level> <experience> <gold> <bank> <strength>
//             <dexterity> <constitution> <hit points> <weapon>
//             fight|flee camp|hide alive|slain          (one line)
//   claim ...        this board's claims not yet acknowledged (journal.hpp)
//   ack <board> <n>  the highest claim number heard from each other board
//   end

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "league/journal.hpp"
#include "league/packet_frame.hpp"
#include "league/vocabulary.hpp"

namespace orv::league {

inline constexpr std::size_t realm_limit = 10;

struct RealmCharacter {
    // "<board>.<slot>.<generation>": unique across boards, and across the
    // successive characters of one slot.
    std::string id;
    std::string name;  // DOS bytes, trailing blanks removed
    int level = 1, experience = 0, gold = 0, bank_gold = 0;
    int strength = 0, dexterity = 0, constitution = 0, hit_points = 0, weapon = 1;
    bool fights = true, hidden = false, slain = false;
    bool operator==(const RealmCharacter&) const = default;
};

// Claims a snapshot carries at most: the oldest unacknowledged first.
inline constexpr std::size_t claims_carried = 300;

struct Snapshot {
    std::string league, season, origin, made;
    std::uint64_t sequence = 0;
    std::vector<RealmCharacter> characters;
    std::vector<Claim> claims;
    std::map<std::string, std::uint64_t> acks;
    std::uint64_t after = 0;  // 0: none
};

// The snapshot's text up to its signature line.
std::string snapshot_text(const Snapshot& snapshot);
// Reads a framed snapshot's body; false with the reason when a line is
// malformed or a value is more than the player file and the game allow.
bool read_snapshot(const Frame& frame, Snapshot& snapshot, std::string& problem);

}  // namespace orv::league
