#pragma once

namespace orv::world {

struct Call;

// Direction codes: positions in "?N S W E NWNESWSEQ".
inline constexpr int cancel_code = 18;

// One Move command. `keypad_code` is the direction a keypad key gave, or 0 to
// ask the caller. Returns to the command prompt.
void move_character(Call& call, int keypad_code = 0);

// Asks for a direction until one is given; sets direction_code, move_dy and
// move_dx.
void read_direction(Call& call);

// The map window when automatic display is on.
void after_move(Call& call);

}  // namespace orv::world
