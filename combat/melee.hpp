#pragma once

namespace orv::combat {

struct Call;

// Rounds of blows until a side falls (end_of_fight has then run) or the
// caller declines to go on (both sides still stand).
void melee(Call& call);

// The caller and the opponent both have hit points left.
bool both_alive(Call& call);

}  // namespace orv::combat
