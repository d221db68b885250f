#pragma once

namespace orv::combat {
struct Call;
}

namespace orv::game {

using Call = combat::Call;

// The teleport into the world: name tables, the level, the map window.
void enter_world(Call& call);

// One turn of the hub: the prompt, one command, back.
void command_prompt(Call& call);

// Entry, the world and commands until the call ends.
[[noreturn]] void play(Call& call);

}  // namespace orv::game
