#pragma once
// This board's realm as a snapshot: the characters of Herodb as the Great
// Hall shows them, each with its identity, never its owner's name.

#include <string>

#include "league/league_state.hpp"
#include "league/snapshot.hpp"
#include "player/roster.hpp"

namespace orv::league {

// The characters of the roster, slot by slot. A slot whose character is not
// the one last exported (another name, or a new life after a death) gets the
// next generation in `state`. A character who was there when the season
// began stays in his game but not in the realm.
std::vector<RealmCharacter> realm_characters(const player::Roster& roster, LeagueState& state);

// The identity the slot's character has, or gets at this board's next
// export, without changing `state`.
std::string character_id(const LeagueState& state, int slot, const player::PlayerState& p);

// Whether two snapshots show the same realm: the same season, league and
// characters, claims and acknowledgements, whatever their numbers and times.
bool same_realm(const Snapshot& a, const Snapshot& b);

}  // namespace orv::league
