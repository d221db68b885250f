#pragma once
// The champions of other realms on this board's wilderness: living
// characters of the accepted snapshots, chosen and placed by the date alone
// (and the map file), so that every call of one local day finds them in the
// same cells. The door lays their markers; orvdata lists them.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "league/league_state.hpp"
#include "league/snapshot.hpp"
#include "player/player_record.hpp"

namespace orv::league {

inline constexpr std::size_t champions_a_day = 10;
using player::slain_by_champion;

struct Champion {
    RealmCharacter character;
    std::string realm_code, realm_name;
    int row = 0, column = 0;
    // The day he was laid for: a call past midnight claims him for it.
    std::string date;
};

// Up to ten champions of the day `date` ("mm-dd-yyyy"), each on a cell for
// which `blank(row, column)` holds and outside the start area; those in
// `met_today` (by identity) are left out, the others keep their cells.
std::vector<Champion> champions_of_day(const LeagueState& state, const std::string& date,
                                       const std::function<bool(int, int)>& blank,
                                       const std::set<std::string>& met_today = {});

}  // namespace orv::league
