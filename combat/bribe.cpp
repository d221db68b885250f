// Bribe: up to three offers, weighed against the purse times a factor drawn
// anew each time Bribe is chosen; an accepted bribe gives no reward.

#include <cstdint>

#include "combat/call.hpp"
#include "combat/encounter_choices.hpp"
#include "combat/end_of_fight.hpp"
#include "door/input.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "player/numbers.hpp"

namespace orv::combat {

Next offer_bribe(Call& call) {
    auto& p = call.player();
    const std::string& monster = call.opponent.name;
    door::send_line(call, "Your purse currently holds " + door::number_text(p.gold));
    // The factor is tenths from 0.1 to 5.0, kept as a whole number of tenths
    // so that the comparison with the offer is exact.
    int bribe_factor_tenths = player::roll(call, 1, 50);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        door::send_blank(call);
        door::send_text(call, "How much do you offer? ");
        double offer = door::numeric_value(door::get_reply(call));
        // Both tests are strict: the whole purse is never enough. An offer
        // below 1 is never taken, so a purse below zero cannot grow by a bribe.
        if (offer >= 1 && offer > p.gold * bribe_factor_tenths / 10.0 && p.gold > offer) {
            p.gold = player::store16(p.gold - offer);
            door::send_line(call, "The " + monster + " thanks you for your generousity.");
            remove_marker(call);
            return Next::over;
        }
        if (attempt == 3 || p.gold < offer || offer < 1) {
            door::send_line(call, "The " + monster + " prepares to attack!");
            return Next::fight;
        }
        door::send_line(call, "The " + monster + " isn't amused by your joke.");
    }
    return Next::fight;
}

}  // namespace orv::combat
