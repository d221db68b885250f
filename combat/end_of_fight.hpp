#pragma once

namespace orv::combat {

struct Call;
struct Opponent;

// The experience a fallen opponent awards.
double experience_award(const Opponent& foe);

// Closes a fight by the caller's hit points: above 0 the rewards and the
// marker gone, otherwise the death recorded. Ending the call is the move's.
void end_of_fight(Call& call);

// The opponent met on the caller's cell leaves the grid (in memory only).
void remove_marker(Call& call);

}  // namespace orv::combat
