// The character's own fortress: Meditate turns experience into life points,
// Camp restores the character fully and ends the call, Leave goes back out.

#include "services/homestead.hpp"

#include <cmath>

#include "door/exits.hpp"
#include "door/input.hpp"
#include "door/menu.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "player/creation.hpp"
#include "player/numbers.hpp"
#include "services/prices.hpp"
#include "services/choice.hpp"

namespace orv::services {
namespace {

Visit meditate(world::Call& call) {
    auto& p = call.player();
    double rate = 100.0 * price_level(p.level);
    double points = std::floor(p.experience / rate);
    if (points <= 0) return Visit::goes_on;
    p.experience = player::store16(p.experience - rate * points);
    player::allocate_life_points(call, points, player::current_attributes(p));
    return Visit::goes_on;
}

Visit camp(world::Call& call) {
    auto& p = call.player();
    door::send_text(call, "Confirm. <Y/N>");
    if (door::get_reply(call) != "Y") return Visit::goes_on;
    p.hit_points = p.constitution;
    // Provisions are set to these amounts, even below what was carried; intended.
    p.food = 20;
    p.water = 4;
    p.hidden = 0;
    p.spell_points = p.intelligence;
    player::save_and_leave(call);
}

const Choice choices[] = {{'M', meditate}, {'C', camp}, {'L', leave}};

}  // namespace

void visit_homestead(world::Call& call) {
    for (;;) {
        door::send_line(call, "You are welcomed by your obedient staff.");
        door::send_text(call, "Do you wish to <M>editate, <C>amp, or <L>eave ?");
        std::string reply = door::get_reply(call);
        const Choice* choice = door::chosen(choices, reply);
        // "?" and an empty reply ask again without a word; a reply found
        // nowhere in the menu meditates, as M does.
        if (!choice && door::key_position(door::menu_keys(choices), reply) == 1) continue;
        if ((choice ? choice->run : meditate)(call) == Visit::over) return;
    }
}

}  // namespace orv::services
