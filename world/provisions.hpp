#pragma once

namespace orv::world {

struct Call;

// Eats and drinks after a step; hunger and thirst cost hit points and can end
// the character's life, which saves and ends the call.
void provisions_step(Call& call);

}  // namespace orv::world
