#pragma once
// What a board makes of one packet that reached it: taken into the league's
// state, dropped without a word (a duplicate, or its own packet come back),
// or set aside with the reason.

#include <string>
#include <string_view>

#include "league/league_state.hpp"
#include "league/member_list.hpp"
#include "league/packet_frame.hpp"
#include "league/proof.hpp"

#include <optional>

namespace orv::league {

enum class Verdict { accepted, dropped, set_aside };

struct Judgement {
    Verdict verdict = Verdict::set_aside;
    std::string reason;
    PacketHeader header;  // as far as it was read
    // A late arrival was noted (dropped, but no longer missing), or a claim
    // proven rewritten: the state changed though nothing was accepted.
    bool noted = false;
    // A board was caught signing two versions of one claim here: the proof
    // this board, as its witness, sends to every link.
    std::optional<Proof> proof;
};

// Judges a packet and, when it counts, takes it into `state`: a snapshot
// becomes its board's realm; a newer member list replaces the list, and a
// new season or a retired board takes realms out of it. `now` is UTC.
Judgement import_packet(std::string_view bytes, LeagueState& state, const std::string& now);

// Takes a member list into the state as import_packet does; for the
// coordinator's own lists.
void take_member_list(const std::string& bytes, const MemberList& list, LeagueState& state);

}  // namespace orv::league
