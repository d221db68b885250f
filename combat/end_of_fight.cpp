// Victory gives experience, the opponent's gold and a little food and water;
// death marks the character as slain by itself.

#include "combat/end_of_fight.hpp"

#include "combat/call.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "player/numbers.hpp"
#include "world/tiles.hpp"

namespace orv::combat {
namespace {

using door::plain_number;
using door::send_blank;
using door::send_line;
using player::store16;

// Every gain passes through store16 on its way into the record, while the line shown gives the
// amount before that. Food and water are rolled separately, 0 to 3 each, so either may be nothing.
void victory(Call& call) {
    auto& p = call.player();
    const auto& foe = call.opponent;
    double award = experience_award(foe);
    send_blank(call);
    send_line(call, "Well met, " + door::shown_text(p.name));
    send_line(call, "You have slain the beast.");
    send_line(call, "Thou art awarded:");
    send_blank(call);
    send_line(call, plain_number(award) + " experience.");
    p.experience = store16(p.experience + award);
    send_line(call, plain_number(foe.gold) + " gold pieces.");
    // Added as a double, so the sum cannot overflow an int before store16 narrows it.
    p.gold = store16(static_cast<double>(p.gold) + foe.gold);
    int food = player::roll(call, 0, 3);
    send_line(call, plain_number(food) + " pieces of food.");
    p.food = store16(p.food + food);
    int water = player::roll(call, 0, 3);
    send_line(call, plain_number(water) + " tankards of water.");
    p.water = store16(p.water + water);
    send_blank(call);
    remove_marker(call);
}

void death(Call& call) {
    auto& p = call.player();
    send_line(call, "Alas, you have been terminated.");
    send_line(call, "Return again tomorrow and try again.");
    p.calls_today = 2;
    // The caller's own slot stands as slayer here; a champion's attack overwrites it once melee
    // returns.
    p.slain_by = static_cast<std::int16_t>(call.slot);
}

}  // namespace

// A foe with weapon 4 and constitution 25 gives 30 * 4 + 25 = 145. The champion's claim works out
// its gain from this too, before victory pays it, so both must keep using the same sum.
double experience_award(const Opponent& foe) { return 30.0 * foe.weapon + foe.constitution; }

// The caller's death is tested first, so a fallen caller never claims or collects. With no
// claim_victory set, a win is paid at once; when it returns false, the marker stays as well.
void end_of_fight(Call& call) {
    if (call.player().hit_points <= 0) return death(call);
    if (call.combat.claim_victory && !call.combat.claim_victory()) return;
    victory(call);
}

// Works from the caller's present position, so it must run before he moves off the cell.
void remove_marker(Call& call) {
    const auto& p = call.player();
    call.grid.set_tile(p.map_y, p.map_x, world::open_ground);
}

}  // namespace orv::combat
