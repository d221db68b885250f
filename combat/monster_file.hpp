#pragma once

namespace orv::combat {

struct Call;

// Fills the opponent with one of the ten monsters of the caller's level in
// mon.dat and rolls its values; false when the file has no record for it.
bool choose_monster(Call& call);

}  // namespace orv::combat
