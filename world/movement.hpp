#pragma once

namespace orv::world {

struct Call;

// Direction codes: positions in "?N S W E NWNESWSEQ".
inline constexpr int cancel_code = 18;
inline constexpr char no_tile = '\0';

// One Move command. `keypad_code` is the direction a keypad key gave, or 0 to
// ask the caller. Open ground, forest, road, the secret passage and every
// refusal are carried out here, ending with the map window when automatic
// display is on, and give no_tile. A place, a find or an opponent entered is
// given back for the game to act on: opponents are already charged their
// turn, food and water; places and finds cost nothing.
char move_character(Call& call, int keypad_code = 0);

// Asks for a direction until one is given; sets direction_code, move_dy and
// move_dx.
void read_direction(Call& call);

// The map window when automatic display is on.
void after_move(Call& call);

// Puts the character back on the cell the step came from.
void step_back(Call& call);

}  // namespace orv::world
