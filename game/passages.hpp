#pragma once

namespace orv::combat {
struct Call;
}

namespace orv::game {

enum class Passage { down, up };

// The way down from a "Dungeon." place or up from an "Exit." place: the other
// level is loaded, the position kept, no turn spent.
void dungeon_door(combat::Call& call, Passage way);

// A dungeon door opens for a deft hand, or sends the character back.
void door_test(combat::Call& call);

}  // namespace orv::game
