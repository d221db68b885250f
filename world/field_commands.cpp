#include "world/field_commands.hpp"

#include <cmath>

#include "door/exits.hpp"
#include "door/input.hpp"
#include "door/output.hpp"
#include "player/chronicle.hpp"
#include "player/numbers.hpp"
#include "world/call.hpp"
#include "world/tiles.hpp"

namespace orv::world {

void establish(Call& call) {
    auto& p = call.player();
    if (call.grid.tile_at(p.map_y, p.map_x) != open_ground) {
        door::send_line(call, "You may not establish here.");
        return;
    }
    if (p.gold < 350) {
        door::send_line(call, "Alas, your purse doth not contain enough.");
        return;
    }
    door::send_text(call, "Confirm. Establish in this place? <Y/N>");
    if (door::get_reply(call) != "Y") return;
    call.grid.set_tile(p.map_y, p.map_x, own_homestead);
    p.home_y = p.map_y;
    p.home_x = p.map_x;
    p.gold = static_cast<std::int16_t>(p.gold - 350);
    player::record_event(call, player::Happening::homestead);
}

void camp_or_hide(Call& call, Departure how) {
    auto& p = call.player();
    bool camp = how == Departure::camp;
    p.hidden = camp ? 0 : 1;
    door::send_text(call, camp ? "Confirm <C>amp (dematerialization) request (Y/N)"
                               : "Confirm <H>ide (dematerialization) request <Y/N>");
    if (door::get_reply(call) != "Y") return;
    if (call.grid.tile_at(p.map_y, p.map_x) != open_ground) {
        door::send_line(call, "You may not dematerialize here.");
        return;
    }
    if (p.in_dungeon == 0) {
        double hit_share = camp ? 2 : 4, spell_share = camp ? 3 : 6;
        p.hit_points = player::store16(p.hit_points + std::floor((p.constitution - p.hit_points) / hit_share));
        p.spell_points = player::store16(p.spell_points + std::floor((p.intelligence - p.spell_points) / spell_share));
    }
    player::save_and_leave(call);
}

}  // namespace orv::world
