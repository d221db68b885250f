#pragma once
// What a board's game can make, in one place beside the packet's judge: a
// signature proves who sent a snapshot, these rules bound what it may say.
// They come from the game's own code: the level follows from the four
// attributes (their sum over 80, plus one); hit points are set to the
// constitution at creation and by the healer, and nothing raises them above
// it; a living character has at least one; a board's callers claim at most
// one meeting with a champion on a date, and a day lays at most ten.

#include <cstdint>
#include <map>
#include <string>

#include "league/journal.hpp"
#include "league/snapshot.hpp"

namespace orv::league {

// A claim is numbered by the minute it was made (or one above the last),
// so none is numbered much past the minute of the snapshot that carries it.
inline constexpr std::uint64_t claim_minutes_ahead = 10;

// Empty when the game can make this character; otherwise why not.
std::string implausible_character(const RealmCharacter& c);

// Empty when the snapshot's claims are what its board's game can make,
// together with the claims `held` from it already, in a season that began
// on `began` (mm-dd-yyyy; empty for a list that does not say); otherwise
// why not.
std::string implausible_claims(const Snapshot& s, const std::map<std::uint64_t, Claim>& held,
                               const std::string& began = {});

// Claims about characters no kept realm holds count in no hall; of them a
// board keeps only the newest this many from each origin, so what one
// origin can make others store stays small whatever it signs.
inline constexpr std::size_t claims_about_no_one_kept = 100;

}  // namespace orv::league
