#include "world/provisions.hpp"

#include "door/exits.hpp"
#include "door/output.hpp"
#include "player/chronicle.hpp"
#include "player/numbers.hpp"
#include "world/call.hpp"

namespace orv::world {
namespace {

[[noreturn]] void die_of(Call& call, const char* message, const char* cause) {
    auto& p = call.player();
    door::send_line(call, message);
    player::record_event(call, player::Happening::slain, nullptr, 0, cause);
    p.slain_by = static_cast<std::int16_t>(call.slot);
    p.calls_today = 3;
    player::save_and_leave(call);
}

void lose_hit_point(Call& call, const char* feeling) {
    auto& p = call.player();
    p.hit_points = player::store16(p.hit_points - 1);
    door::send_blank(call);
    door::send_line(call, feeling);
}

}  // namespace

void provisions_step(Call& call) {
    auto& p = call.player();
    if (p.food < 1) {
        if (call.food_clock > 3) {
            call.food_clock -= 3;
            lose_hit_point(call, "You feel weakened as you travel on.");
        }
        if (p.hit_points < 1) die_of(call, "You have died of starvation.", "hunger");
    } else {
        --p.food;
    }
    if (call.water_clock > 5) {
        call.water_clock -= 5;
        if (p.water < 1) {
            lose_hit_point(call, "You feel light headed as you travel on.");
            if (p.hit_points < 1) die_of(call, "You have died of dehidration.", "thirst");
        } else {
            --p.water;
        }
    }
}

}  // namespace orv::world
