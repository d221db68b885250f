// The wandering monster: announced by name, then fought, bribed, charmed
// with a spell or fled from.

#include "combat/wandering_encounter.hpp"

#include "combat/call.hpp"
#include "combat/encounter_choices.hpp"
#include "combat/melee.hpp"
#include "combat/monster_file.hpp"
#include "door/input.hpp"
#include "door/menu.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "player/chronicle.hpp"
#include "player/screens.hpp"

namespace orv::combat {
namespace {

// The fight; back to the menu only when both sides still stand.
Next fight(Call& call) {
    melee(call);
    if (call.player().hit_points <= 0)
        player::record_event(call, player::Happening::slain, nullptr, 0, "monster", call.opponent.name);
    return both_alive(call) ? Next::menu : Next::over;
}

Next status(Call& call) {
    player::show_status(call);
    return Next::menu;
}

struct Choice {
    char key;
    Next (*run)(Call&);
};

const Choice choices[] = {
    {'A', [](Call&) { return Next::fight; }}, {'B', offer_bribe}, {'C', cast_spell}, {'F', try_to_flee}, {'S', status},
};

const Choice* ask_menu(Call& call) {
    door::send_blank(call);
    call.combat.cast_points = 0;
    door::send_line(call, "Do you wish to ");
    door::send_text(call, "<A>ttack, <B>ribe, <C>ast, <F>lee, or <S>tatus, Sire? ");
    return door::chosen(choices, door::get_reply(call));
}

}  // namespace

void wandering_encounter(Call& call) {
    if (!choose_monster(call)) {
        door::send_line(call, "The shadows stir, but nothing comes forth.");
        return;
    }
    door::send_line(call, "You have encountered wandering " + call.opponent.name + ".");
    for (;;) {
        const Choice* choice = ask_menu(call);
        if (!choice) {
            door::send_line(call, "Pardon, Sire?");
            door::send_blank(call);
            continue;
        }
        Next next = choice->run(call);
        if (next == Next::fight) next = fight(call);
        if (next == Next::over) return;
    }
}

}  // namespace orv::combat
