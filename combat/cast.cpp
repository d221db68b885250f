// Cast: Shield or Heal for a number of spell points, taken in the fight in
// place of the caller's first blow.

#include "combat/call.hpp"
#include "combat/encounter_choices.hpp"
#include "door/input.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "player/numbers.hpp"

namespace orv::combat {

Next cast_spell(Call& call) {
    auto& p = call.player();
    auto& state = call.combat;
    door::send_line(call, "You may cast one of the following...");
    door::send_line(call, "<S>hield            <H>eal");
    door::send_text(call, "Which  shall it  be? ");
    std::string letter = door::get_reply(call);
    door::send_text(call, "For how many points? ");
    double points = door::numeric_value(door::get_reply(call));
    bool affordable = p.spell_points >= points && points >= 1;
    // Any other letter fails like a cast without the points for it.
    if (affordable && (letter == "S" || letter == "H")) {
        p.spell_points = player::store16(p.spell_points - points);
        state.pending_spell = letter == "S" ? PendingSpell::shield : PendingSpell::heal;
        state.cast_points = points;
    } else {
        state.pending_spell = PendingSpell::failed;
    }
    return Next::fight;
}

}  // namespace orv::combat
