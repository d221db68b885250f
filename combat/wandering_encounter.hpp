#pragma once

namespace orv::combat {

struct Call;

// A monster met on the caller's cell: chosen from mon.dat, then the menu of
// Attack, Bribe, Cast, Flee and Status until a side falls, a bribe is taken or
// the caller escapes. Neither saves nor ends the call.
void wandering_encounter(Call& call);

}  // namespace orv::combat
