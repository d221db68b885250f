#pragma once
// A character who fights blocks the path, whether of this board (a noble)
// or of another realm (a champion): he is faced with his own values, and the
// caller attacks or pays until one of them ends the meeting.

#include "combat/call.hpp"
#include "door/input.hpp"
#include "door/menu.hpp"
#include "door/output.hpp"

namespace orv::combat {

// The opponent of the fight to come, as the character's record holds him.
inline void face_character(Call& call, const player::PlayerState& who, const std::string& title_and_name) {
    auto& foe = call.opponent;
    foe.name = title_and_name;
    foe.constitution = who.constitution;
    foe.hit_points = who.hit_points;
    foe.weapon = who.weapon;
    foe.gold = who.gold > 0 ? who.gold : 0;
    foe.strength = who.strength;
    foe.dexterity = who.dexterity;
}

// Each of `attack` and `pay` returns true when the meeting is over.
template <class Meeting>
void blocked_path_menu(Call& call, Meeting& meeting, bool (*attack)(Call&, Meeting&), bool (*pay)(Call&, Meeting&)) {
    struct Choice {
        char key;
        bool (*run)(Call&, Meeting&);
    };
    const Choice choices[] = {{'A', attack}, {'P', pay}};
    door::send_line(call, "He boldly blocks your path!");
    // No shield of an earlier encounter carries into this fight.
    call.combat.cast_points = 0;
    for (;;) {
        const Choice& choice = door::choice_asked(call, choices, [&] {
            door::send_blank(call);
            door::send_text(call, "Do you wish to <A>ttack, or <P>ay Tribute,");
        });
        if (choice.run(call, meeting)) return;
    }
}

}  // namespace orv::combat
