// The fight shared by monsters and nobles: the faster side strikes one or
// more blows, the other side once, then the caller may go on.

#include "combat/melee.hpp"

#include <algorithm>
#include <cmath>

#include "combat/blows.hpp"
#include "combat/call.hpp"
#include "combat/end_of_fight.hpp"
#include "door/input.hpp"
#include "door/output.hpp"

namespace orv::combat {
namespace {

// The faster side's run of blows, then the other side's one. False when a
// side has fallen and the fight is over.
bool play_round(Call& call) {
    double caller = call.player().dexterity, foe = call.opponent.dexterity;
    bool caller_first = caller >= foe;
    auto faster = caller_first ? player_blow : opponent_blow;
    auto slower = caller_first ? opponent_blow : player_blow;
    double attack_count = std::max(1.0, std::floor(std::fabs(caller - foe) / 2));
    for (double n = 0; n < attack_count; ++n) {
        if (!both_alive(call)) return false;
        faster(call);
    }
    if (!both_alive(call)) return false;
    slower(call);
    return both_alive(call);
}

}  // namespace

bool both_alive(Call& call) { return call.player().hit_points > 0 && call.opponent.hit_points > 0; }

void melee(Call& call) {
    for (;;) {
        if (!play_round(call)) {
            end_of_fight(call);
            return;
        }
        door::send_blank(call);
        door::send_text(call, "Continue the melee? <Y/N>");
        if (door::get_reply(call) != "Y") return;
    }
}

}  // namespace orv::combat
