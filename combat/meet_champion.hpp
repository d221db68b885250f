#pragma once

namespace orv::combat {

struct Call;

// A champion of another realm on the caller's cell, met as a noble is: his
// echo pays tribute, blocks the path, fights or takes tribute. His home
// board owns him, so nothing of his side is written into any Herodb; the
// meeting's claim goes into league/journal. False when no champion stands
// on the cell.
bool meet_champion(Call& call);

}  // namespace orv::combat
