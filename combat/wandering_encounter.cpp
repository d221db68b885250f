// The wandering monster: announced by name, then fought, bribed, charmed
// with a spell or fled from.

#include "combat/wandering_encounter.hpp"

#include "combat/call.hpp"
#include "combat/encounter_choices.hpp"
#include "combat/melee.hpp"
#include "combat/monster_file.hpp"
#include "door/input.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "player/screens.hpp"

namespace orv::combat {
namespace {

const std::string menu_keys = "?ABCFS";

int ask_menu(Call& call) {
    door::send_blank(call);
    call.combat.cast_points = 0;
    door::send_line(call, "Do you wish to ");
    door::send_text(call, "<A>ttack, <B>ribe, <C>ast, <F>lee, or <S>tatus, Sire? ");
    return door::key_position(menu_keys, door::get_reply(call));
}

// The fight; back to the menu only when both sides still stand.
Next fight(Call& call) {
    melee(call);
    return both_alive(call) ? Next::menu : Next::over;
}

}  // namespace

void wandering_encounter(Call& call) {
    if (!choose_monster(call)) {
        door::send_line(call, "The shadows stir, but nothing comes forth.");
        return;
    }
    door::send_line(call, "You have encountered wandering " + call.opponent.name + ".");
    for (;;) {
        Next next = Next::menu;
        switch (ask_menu(call)) {
        case 2: next = Next::fight; break;
        case 3: next = offer_bribe(call); break;
        case 4: next = cast_spell(call); break;
        case 5: next = try_to_flee(call); break;
        case 6: player::show_status(call); break;
        default:
            door::send_line(call, "Pardon, Sire?");
            door::send_blank(call);
            break;
        }
        if (next == Next::fight) next = fight(call);
        if (next == Next::over) return;
    }
}

}  // namespace orv::combat
