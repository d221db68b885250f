// Flee: half the purse is dropped; purse and level alone decide the escape.

#include <cmath>

#include "combat/call.hpp"
#include "combat/encounter_choices.hpp"
#include "door/input.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "player/numbers.hpp"

namespace orv::combat {

Next try_to_flee(Call& call) {
    auto& p = call.player();
    door::send_line(call, "You must drop half your gold to escape.");
    door::send_blank(call);
    door::send_text(call, "Are you sure? <Y/N>");
    // An empty reply is a yes: it occurs inside "Y".
    if (door::key_position("Y", door::get_reply(call)) != 1) return Next::menu;
    p.gold = player::store16(std::floor(p.gold / 2.0));
    if (std::floor(p.gold / 2.0) > 5.0 * p.level) return Next::over;
    door::send_line(call, "You do not escape!!!");
    return Next::fight;
}

}  // namespace orv::combat
