#pragma once
// What the door reads of the league and the one thing it writes: the state
// that orvdata accepted, read as it is, and the journal of claims, added to
// under its lock.

#include <optional>
#include <string>
#include <vector>

#include "league/journal.hpp"
#include "league/league_state.hpp"

namespace orv::league {

// The league of a door folder as a call finds it: none without league/, or
// with `problem` set when its state or journal cannot be read as ours.
struct LeagueView {
    LeagueState state;
    std::vector<Claim> claims;
};
// A meeting reads only as far as the member list, and no claims.
std::optional<LeagueView> read_league(const std::string& door_folder, std::string& problem,
                                      StateReading reading = StateReading::what_a_call_needs);

// Adds a claim under the journal's lock, numbered next; false, adding
// nothing, when the champion was met on the claim's date already (by another
// call in the meantime) or the journal cannot be written (`problem`).
// Numbered above the journal's last and never below `at_least` (the door
// gives the minute of UTC it claims in), so a league/ restored from a
// backup goes on above every claim it sent before.
bool add_claim(const std::string& door_folder, Claim claim, std::string& problem, std::uint64_t at_least = 0);

// Whether the champion was met on `date`, as the journal holds it now.
bool met_already(const std::string& door_folder, const std::string& champion_id, const std::string& date);

std::string journal_path(const std::string& door_folder);
std::string champion_lock_path(const std::string& door_folder, const std::string& champion_id);

}  // namespace orv::league
