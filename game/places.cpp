// The nine places of the map: what each is called, its colour, and what lies
// behind its door.

#include "game/places.hpp"

#include "combat/call.hpp"
#include "door/input.hpp"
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

namespace orv::game {
namespace {

enum class PlaceKind { healer, town, city, fortress, dungeon, bridge, bank, exit, door };

struct Place {
    char tile;
    PlaceKind place_kind;
    const char* place_name;
    int colour;  // -1 keeps the colour as it is
};

constexpr Place places[] = {
    {'H', PlaceKind::healer, "Homestead.", 5},      {'T', PlaceKind::town, "Town.", 3},
    {'C', PlaceKind::city, "City.", 8},             {'@', PlaceKind::fortress, "Fortress.", 6},
    {'D', PlaceKind::dungeon, "Dungeon.", 1},       {'B', PlaceKind::bridge, "Covered Bridge.", -1},
    {'$', PlaceKind::bank, "Bank.", 2},             {'e', PlaceKind::exit, "Exit.", -1},
    {'d', PlaceKind::door, "Door.", -1},
};

const Place* place_for(char tile) {
    for (const auto& place : places)
        if (place.tile == tile) return &place;
    return nullptr;
}

// "Dost thou enter?" until the reply is N or Y; true for Y.
bool enters(combat::Call& call, const Place& place) {
    for (;;) {
        door::send_line(call, std::string("You have arrived at a ") + place.place_name);
        door::send_blank(call);
        door::send_text(call, "Dost thou enter? <Y/N>");
        std::string reply = door::get_reply(call);
        door::send_blank(call);
        switch (door::key_position("?NY", reply)) {
        case 2: return false;
        case 3: return true;
        default:
            door::send_line(call, "Pardon, sire?");
            door::send_blank(call);
            break;
        }
    }
}

void enter(combat::Call& call, PlaceKind place_kind) {
    switch (place_kind) {
    case PlaceKind::healer: services::healer_trainer(call); return;
    case PlaceKind::town: services::provisioner(call); return;
    case PlaceKind::city: services::visit_smith(call); return;
    case PlaceKind::fortress: services::visit_homestead(call); return;
    case PlaceKind::dungeon: dungeon_door(call, Passage::down); return;
    case PlaceKind::bridge: world::show_map(call); return;
    case PlaceKind::bank: services::visit_bank(call); return;
    case PlaceKind::exit: dungeon_door(call, Passage::up); return;
    case PlaceKind::door: door_test(call); return;
    }
}

}  // namespace

void arrive_at_place(combat::Call& call, char tile) {
    const Place* place = place_for(tile);
    if (!place) return;
    if (place->colour >= 0) call.state.text_colour = place->colour;
    if (enters(call, *place)) {
        enter(call, place->place_kind);
        return;
    }
    // Declining a door leaves it untested, so the character stays before it.
    if (place->place_kind == PlaceKind::door) world::step_back(call);
    world::show_map(call);
}

}  // namespace orv::game
