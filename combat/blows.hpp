#pragma once

namespace orv::combat {

struct Call;

// One blow of the caller, or the spell cast in its place.
void player_blow(Call& call);
// One blow of the opponent.
void opponent_blow(Call& call);
// Shows and applies the pending spell.
void resolve_spell(Call& call);

}  // namespace orv::combat
