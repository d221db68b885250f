#include "game/step.hpp"

#include "combat/call.hpp"
#include "combat/meet_noble.hpp"
#include "combat/wandering_encounter.hpp"
#include "door/exits.hpp"
#include "game/finds.hpp"
#include "game/places.hpp"
#include "world/movement.hpp"

namespace orv::game {
namespace {

void after_encounter(combat::Call& call) {
    if (call.player().hit_points < 1) {
        player::save_roster(call);
        door::return_to_bbs(call);
    }
    world::after_move(call);
}

}  // namespace

void take_step(combat::Call& call, int keypad_code) {
    char tile = world::move_character(call, keypad_code);
    switch (tile) {
    case world::no_tile:
        return;
    case 'M': case 'm':
        combat::wandering_encounter(call);
        after_encounter(call);
        return;
    case 'A': case 'a':
        combat::meet_noble(call);
        after_encounter(call);
        return;
    case 't':
        open_chest(call);
        return;
    case 'p':
        drink_potion(call);
        return;
    default:
        arrive_at_place(call, tile);
        return;
    }
}

}  // namespace orv::game
