#pragma once
// Everything the league holds on a board, in one file (league/state), so that
// one replace changes it whole: this board's code and sequence, its links,
// what it last exported of each slot, what it heard from each board, and the
// signed member list and snapshots it accepted, byte for byte.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "league/journal.hpp"

namespace orv::league {

struct Snapshot;

struct Link {
    std::string code, address, outbox, inbox;
    // What was last put into the outbox: this board's snapshot by sequence,
    // the member list by serial. Less than the latest means it goes next.
    std::uint64_t snapshot_queued = 0, list_queued = 0;
    // This board's chronicle, by number.
    std::uint64_t chronicle_queued = 0;
};

// A slot as it was last exported: a new character in it gets a new generation.
struct SlotIdentity {
    int slot = 0;
    std::uint64_t generation = 0;
    std::string name;
    bool slain = false;
    int experience = 0;
    // The generation that held the slot when the season began: it and the
    // ones before it belong to an old season and are not in the realm.
    std::uint64_t season_began = 0;
};

// The last packet accepted from one board, and the sequence numbers that
// never came.
struct Heard {
    std::uint64_t last = 0;
    std::string when;  // UTC, as a snapshot's time
    std::uint64_t missing = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> gaps;  // the latest few
};

struct LeagueState {
    std::string board, coordinator_key;  // the key as 64 hex digits
    std::uint64_t next_sequence = 1;
    std::string exported;  // when this board last exported, UTC; empty before
    std::vector<Link> links;
    std::vector<SlotIdentity> slots;
    std::map<std::string, Heard> heard;
    std::string members;                        // the signed member list
    std::map<std::string, std::string> realms;  // origin -> signed snapshot
    // origin -> the signed chronicle accepted last, this board's own included
    std::map<std::string, std::string> chronicles;
    // When each of this board's claims first went out in a snapshot, until
    // every board has acknowledged it (UTC).
    std::map<std::uint64_t, std::string> claims_sent;
    // Each board's last round trip: the claim of this board it acknowledged
    // and the seconds from that claim's sending to the acknowledgement.
    std::map<std::string, std::pair<std::uint64_t, long long>> round_trips;
    // Every claim heard of in this season, this board's own included, by
    // the board that made it and its number: each is counted once.
    std::map<std::string, std::map<std::uint64_t, Claim>> claims;
    // The claim numbers each board was proven to have signed two versions
    // of: neither counts, and no later copy of either does.
    std::map<std::string, std::set<std::uint64_t>> disputed;

    // Counts neither version of `origin`'s claim `number` from now on.
    void dispute(const std::string& origin, std::uint64_t number);

    // Notes an accepted number from `origin`, which names the one it sent
    // before (`after`, 0 for none: a board that starts afresh). When that
    // one was never accepted, it is counted as missing: only it is known.
    void hear(const std::string& origin, std::uint64_t number, const std::string& when, std::uint64_t after);
    // A number skipped earlier that came after all, too late to count: it is
    // no longer missing. True when it was.
    bool heard_late(const std::string& origin, std::uint64_t number);
};

struct MemberList;
// The member list the state holds, read back.
MemberList current_list(const LeagueState& state);
// The season of the member list the state holds, without reading it all;
// empty when it names none.
std::string current_season(const LeagueState& state);
// The snapshot kept of a board's realm, read back; false when there is none.
bool kept_snapshot(const LeagueState& state, const std::string& origin, Snapshot& snapshot);

std::string state_text(const LeagueState& state);
// All of it, or only what a call needs: the board, its links and slots, the
// member list and the realms, which a state writes first (a state written in
// the older order is read whole either way).
// A meeting needs less still: the board, its slots and the member list.
enum class StateReading { whole, what_a_call_needs, what_a_meeting_needs };
bool read_state(std::string_view bytes, LeagueState& state, std::string& problem,
                StateReading reading = StateReading::whole);

// The league's files in a door folder.
struct LeagueFolder {
    explicit LeagueFolder(const std::string& door_folder) : path(door_folder + "/league") {}
    std::string path;
    std::string state() const { return path + "/state"; }
    std::string lock() const { return path + "/lock"; }
    std::string secret_key() const { return path + "/board.key"; }
    std::string public_key() const { return path + "/board.pub"; }
    std::string member_list() const { return path + "/league.lst"; }
    std::string set_aside() const { return path + "/set-aside"; }
    std::string hall(std::string_view extension) const { return path + "/hall." + std::string(extension); }
};

}  // namespace orv::league
