#pragma once
// The champions of other realms on the wilderness of a board in a league.

#include <string>

#include "league/champions.hpp"

namespace orv::world {

struct Call;

// Finds the day's champions from what orvdata accepted, on cells that are
// open ground in the map as loaded; a league/ that cannot be read leaves
// them out, with one line in the system log.
void find_champions(Call& call);
// Lays their markers where the cell is open ground now (the board's own
// characters and homesteads stand first).
void lay_champions(Call& call);
// The champion who slew the caller's character, as the journal names him
// ("Knight GAWAIN of the realm of Board B"); empty when it names none.
std::string champion_who_slew(Call& call);
// The champion whose cell the caller stands on, if any.
const league::Champion* champion_here(Call& call);

}  // namespace orv::world
