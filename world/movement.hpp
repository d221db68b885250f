#pragma once

#include <string>

namespace orv::world {

struct Call;
struct Tile;

// The directions a step may take, typed at "Enter direction, please. - " or
// pressed on the keypad. The typed answer is looked up in the key text made
// of the `typed` columns, "?N S W E NWNESWSEQ", as every menu is: a reply
// found at an odd position (a direction's second letter, or one that spans
// two) names no direction and the step is impassable.
struct Direction {
    const char* typed;  // two columns of the key text
    char keypad;
    int dy, dx;
    bool cancels;
};

inline constexpr Direction directions[] = {
    {"N ", '8', -1, 0, false}, {"S ", '2', 1, 0, false},   {"W ", '4', 0, -1, false},
    {"E ", '6', 0, 1, false},  {"NW", '7', -1, -1, false}, {"NE", '9', -1, 1, false},
    {"SW", '1', 1, -1, false}, {"SE", '3', 1, 1, false},   {"Q", '5', 0, 0, true},
};

// "?N S W E NWNESWSEQ".
const std::string& direction_keys();

// One Move command. `keypad` is the direction a keypad key gave, or none to
// ask the caller. Open ground, forest, road, the secret passage and every
// refusal are carried out here, ending with the map window when automatic
// display is on, and give none. The tile of a place, a find or an opponent
// entered is given back for the game to act on: opponents are already
// charged their turn, food and water; places and finds cost nothing.
const Tile* move_character(Call& call, const Direction* keypad = nullptr);

// The map window when automatic display is on.
void after_move(Call& call);

// Puts the character back on the cell the step came from.
void step_back(Call& call);

}  // namespace orv::world
