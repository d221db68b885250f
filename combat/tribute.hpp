#pragma once
// Tribute between two characters, whichever side pays: a fifth of the purse
// and a tenth of the bank go into the other's purse, a tenth of the
// experience into his experience.

#include "player/player_record.hpp"

namespace orv::combat {

// Moves the tribute from `payer` to `payee`; the gold the payee gains.
double pay_over(player::PlayerState& payer, player::PlayerState& payee);

}  // namespace orv::combat
