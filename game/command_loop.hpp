#pragma once

#include <string>
#include <vector>

namespace orv::combat {
struct Call;
}

namespace orv::world {
struct Direction;
}

namespace orv::game {

using Call = combat::Call;

// One key of the command prompt: a command, or a keypad digit that steps in
// its direction.
struct Command {
    char key;
    void (*run)(Call&);
    const world::Direction* keypad;
};

// The rows in the order of the prompt's key text, "?MTSFCHLE824679135V".
const std::vector<Command>& commands();
const std::string& command_keys();

// The teleport into the world: the level and the map window.
void enter_world(Call& call);

// One turn of the hub: the prompt, one command, back.
void command_prompt(Call& call);

// Entry, the world and commands until the call ends.
[[noreturn]] void play(Call& call);

}  // namespace orv::game
