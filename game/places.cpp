// The nine places of the map and what lies behind each door; their tiles,
// names and colours are in the tile table.

#include "game/places.hpp"

#include "combat/call.hpp"
#include "door/input.hpp"
#include "door/menu.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "game/passages.hpp"
#include "services/bank.hpp"
#include "services/healer_trainer.hpp"
#include "services/homestead.hpp"
#include "services/provisioner.hpp"
#include "services/smith.hpp"
#include "world/map_view.hpp"
#include "world/movement.hpp"
#include "world/tiles.hpp"

namespace orv::game {
namespace {

using world::PlaceKind;

struct Answer {
    char key;
    bool enters;
};

const Answer answers[] = {{'N', false}, {'Y', true}};

// "Dost thou enter?" until the reply is N or Y; true for Y.
bool enters(combat::Call& call, const world::Tile& place) {
    auto ask = [&] {
        door::send_line(call, std::string("You have arrived at a ") + place.place_name);
        door::send_blank(call);
        door::send_text(call, "Dost thou enter? <Y/N>");
    };
    return door::choice_asked(call, answers, ask, [&] { door::send_blank(call); }).enters;
}

void enter(combat::Call& call, PlaceKind place_kind) {
    switch (place_kind) {
    case PlaceKind::healer: services::visit_healer_trainer(call); return;
    case PlaceKind::town: services::visit_provisioner(call); return;
    case PlaceKind::city: services::visit_smith(call); return;
    case PlaceKind::fortress: services::visit_homestead(call); return;
    case PlaceKind::dungeon: dungeon_door(call, Passage::down); return;
    case PlaceKind::bridge: world::show_map(call); return;
    case PlaceKind::bank: services::visit_bank(call); return;
    case PlaceKind::exit: dungeon_door(call, Passage::up); return;
    case PlaceKind::door: door_test(call); return;
    case PlaceKind::none: return;
    }
}

}  // namespace

void arrive_at_place(combat::Call& call, const world::Tile& place) {
    if (place.place == PlaceKind::none) return;
    if (place.place_colour >= 0) call.output.text_colour = place.place_colour;
    if (enters(call, place)) {
        enter(call, place.place);
        return;
    }
    // Declining a door leaves it untested, so the character stays before it.
    if (place.place == PlaceKind::door) world::step_back(call);
    world::show_map(call);
}

}  // namespace orv::game
