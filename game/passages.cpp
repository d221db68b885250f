// The passage between the wilderness and the dungeon, and the dungeon doors.

#include "game/passages.hpp"

#include "combat/call.hpp"
#include "door/output.hpp"
#include "world/map_view.hpp"
#include "world/movement.hpp"
#include "world/tiles.hpp"

namespace orv::game {

// The in_dungeon flag is set before load_map, which is given only the call and no direction, so
// the new level must already be on record there. The map is drawn last, once the other grid is
// loaded.
void dungeon_door(combat::Call& call, Passage way) {
    auto& p = call.player();
    door::send_text(call, "The massive door opens slowly.");
    bool down = way == Passage::down;
    p.in_dungeon = down ? 1 : 0;
    world::load_map(call);
    door::send_line(call, down ? "Welcome to the dank, dark underworld." : "The fresh air greets you.");
    world::show_map(call);
}

// Dexterity must exceed the roll: 50 opens on 49 but not on 50. An opened door becomes open ground
// in the grid; a locked one stays and the character steps back.
void door_test(combat::Call& call) {
    auto& p = call.player();
    int r = player::roll(call, 1, 200);
    if (p.dexterity > r) {
        door::send_line(call, "It opens easily.");
        call.grid.set_tile(p.map_y, p.map_x, world::open_ground);
    } else {
        door::send_line(call, "It appears to be locked!");
        world::step_back(call);
    }
    world::show_map(call);
}

}  // namespace orv::game
