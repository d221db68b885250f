// The character's own fortress: Meditate turns experience into life points,
// Camp restores the character fully and ends the call, Leave goes back out.

#include "services/homestead.hpp"

#include <cmath>

#include "door/exits.hpp"
#include "door/input.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "player/creation.hpp"
#include "player/numbers.hpp"
#include "services/healer_trainer.hpp"
#include "world/call.hpp"
#include "world/map_view.hpp"

namespace orv::services {
namespace {

const std::string menu_keys = "?MCL";

void meditate(world::Call& call) {
    auto& p = call.player();
    double rate = 100.0 * price_level(p.level);
    double points = std::floor(p.experience / rate);
    if (points <= 0) return;
    p.experience = player::store16(p.experience - rate * points);
    call.attribute_floor = {p.strength, p.dexterity, p.constitution, p.intelligence};
    call.life_points = points;
    player::allocate_life_points(call);
}

void camp(world::Call& call) {
    auto& p = call.player();
    door::send_text(call, "Confirm. <Y/N>");
    if (door::get_reply(call) != "Y") return;
    p.hit_points = p.constitution;
    // Provisions are set to these amounts, even below what was carried; intended.
    p.food = 20;
    p.water = 4;
    p.hidden = 0;
    p.spell_points = p.intelligence;
    player::save_and_leave(call);
}

}  // namespace

void visit_homestead(world::Call& call) {
    for (;;) {
        door::send_line(call, "You are welcomed by your obedient staff.");
        door::send_text(call, "Do you wish to <M>editate, <C>amp, or <L>eave ?");
        switch (door::key_position(menu_keys, door::get_reply(call))) {
        case 1: break;
        case 3: camp(call); break;
        case 4: world::show_map(call); return;
        default: meditate(call); break;  // a reply not in the menu meditates too
        }
    }
}

}  // namespace orv::services
