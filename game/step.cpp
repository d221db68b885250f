/*
 * Moves the character one cell and passes control to whatever the entered tile leads to, with
 * fights and meetings sharing one closing step while finds and places finish their own turn.
 */
#include "game/step.hpp"

#include "combat/call.hpp"
#include "combat/meet_noble.hpp"
#include "combat/wandering_encounter.hpp"
#include "door/exits.hpp"
#include "game/finds.hpp"
#include "game/places.hpp"
#include "world/movement.hpp"
#include "world/tiles.hpp"

namespace orv::game {
namespace {

// Hit points are tested before after_move, so a character left with 0 is saved and the call ends
// instead of the turn going on.
void after_encounter(combat::Call& call) {
    if (call.player().hit_points < 1) player::save_and_leave(call);
    world::after_move(call);
}

}  // namespace

void take_step(combat::Call& call, const world::Direction* keypad) {
    const world::Tile* tile = world::move_character(call, keypad);
    if (!tile) return;
    switch (tile->kind) {
    case world::TileKind::monster:
        combat::wandering_encounter(call);
        after_encounter(call);
        return;
    case world::TileKind::character:
        combat::meet_noble(call);
        after_encounter(call);
        return;
    case world::TileKind::chest: open_chest(call); return;
    case world::TileKind::potion: drink_potion(call); return;
    case world::TileKind::place: arrive_at_place(call, *tile); return;
    default: return;  // carried out by the move itself
    }
}

}  // namespace orv::game
