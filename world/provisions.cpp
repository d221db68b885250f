#include "world/provisions.hpp"

#include "door/exits.hpp"
#include "door/output.hpp"
#include "world/call.hpp"

namespace orv::world {
namespace {

[[noreturn]] void die_of(Call& call, const char* message) {
    auto& p = call.player();
    door::send_line(call, message);
    p.slain_by = static_cast<std::int16_t>(call.slot);
    p.calls_today = 3;
    player::save_roster(call);
    door::return_to_bbs(call);
}

}  // namespace

void provisions_step(Call& call) {
    auto& p = call.player();
    if (p.food < 1) {
        if (call.food_clock > 3) {
            call.food_clock -= 3;
            p.hit_points = static_cast<std::int16_t>(p.hit_points > -32768 ? p.hit_points - 1 : p.hit_points);
            door::send_blank(call);
            door::send_line(call, "You feel weakened as you travel on.");
        }
        if (p.hit_points < 1) die_of(call, "You have died of starvation.");
    } else {
        --p.food;
    }
    if (call.water_clock > 5) {
        call.water_clock -= 5;
        if (p.water < 1) {
            p.hit_points = static_cast<std::int16_t>(p.hit_points > -32768 ? p.hit_points - 1 : p.hit_points);
            door::send_blank(call);
            door::send_line(call, "You feel light headed as you travel on.");
            if (p.hit_points < 1) die_of(call, "You have died of dehidration.");
        } else {
            --p.water;
        }
    }
}

}  // namespace orv::world
