#pragma once

namespace orv::combat {

struct Call;

// Another player's character on the caller's cell, met as a noble: tribute
// offered, a fight, or tribute paid, written into the noble's slot of the
// roster. Returns with the caller's hit points as the meeting left them.
void meet_noble(Call& call);

}  // namespace orv::combat
