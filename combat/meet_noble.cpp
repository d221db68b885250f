// Nobles: the other characters of the roster, met where their owners left
// them. A fleeing noble pays tribute; a fighting one blocks the path until the
// caller attacks or pays. The owner takes no part.

#include "combat/meet_noble.hpp"

#include <cmath>

#include "combat/call.hpp"
#include "combat/end_of_fight.hpp"
#include "combat/melee.hpp"
#include "door/input.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "player/name_tables.hpp"
#include "player/numbers.hpp"

namespace orv::combat {
namespace {

using player::PlayerState;
using player::store16;

const std::string menu_keys = "?AP";

// A share of a value, rounded down on its own: a unit can vanish between the
// two sides, and that is intended.
double share(double value, double rate) { return std::floor(value * rate); }

int find_noble(Call& call) {
    const auto& me = call.player();
    for (int s = 1; s <= static_cast<int>(player::roster_records); ++s) {
        const auto& other = call.roster[static_cast<std::size_t>(s)];
        if (s == call.slot || other.is_free() || other.slain_by != 0) continue;
        if (other.map_y == me.map_y && other.map_x == me.map_x) return s;
    }
    return 0;
}

std::string noble_title(const PlayerState& noble) {
    return player::NameTables::title(noble.level) + " " + door::shown_text(noble.name);
}

void offered_tribute(Call& call, PlayerState& noble) {
    auto& me = call.player();
    door::send_line(call, "He humbly offers tribute to you.");
    double amount = share(noble.gold, 0.2) + share(noble.bank_gold, 0.1);
    double experience = share(noble.experience, 0.1);
    door::send_line(call, "Adding to your purse " + door::number_text(amount));
    noble.gold = store16(share(noble.gold, 0.8));
    noble.bank_gold = store16(share(noble.bank_gold, 0.9));
    noble.experience = store16(share(noble.experience, 0.9));
    me.gold = store16(me.gold + amount);
    me.experience = store16(me.experience + experience);
    remove_marker(call);
}

void pay_tribute(Call& call, PlayerState& noble) {
    auto& me = call.player();
    noble.gold = store16(share(me.gold, 0.2) + noble.gold + share(me.bank_gold, 0.1));
    me.gold = store16(share(me.gold, 0.8));
    me.bank_gold = store16(share(me.bank_gold, 0.9));
    noble.experience = store16(noble.experience + share(me.experience, 0.1));
    me.experience = store16(share(me.experience, 0.9));
    door::send_line(call, "He smiles and moves aside.");
    remove_marker(call);
}

void face_noble(Call& call, PlayerState& noble) {
    auto& foe = call.opponent;
    foe.name = noble_title(noble);
    foe.constitution = noble.constitution;
    foe.hit_points = noble.hit_points;
    foe.weapon = noble.weapon;
    foe.gold = noble.gold;
    foe.strength = noble.strength;
    foe.dexterity = noble.dexterity;
}

// Both sides fell or stood: the outcome goes into the noble's record.
void settle_fight(Call& call, PlayerState& noble, int noble_slot) {
    const auto& me = call.player();
    if (me.hit_points > 0) {
        // A caller playing unrecorded in slot 0 would write 0, which means alive.
        noble.slain_by = static_cast<std::int16_t>(call.slot > 0 ? call.slot : noble_slot);
        return;
    }
    noble.hit_points = store16(call.opponent.hit_points);
    noble.gold = store16(1.2 * me.gold + noble.gold);
    noble.experience = store16(100.0 * me.constitution + 50.0 * me.level);
}

void blocked_path(Call& call, int noble_slot) {
    auto& noble = call.roster[static_cast<std::size_t>(noble_slot)];
    face_noble(call, noble);
    door::send_line(call, "He boldly blocks your path!");
    // No shield of an earlier encounter carries into this fight.
    call.combat.cast_points = 0;
    for (;;) {
        door::send_blank(call);
        door::send_text(call, "Do you wish to <A>ttack, or <P>ay Tribute,");
        switch (door::key_position(menu_keys, door::get_reply(call))) {
        case 2:
            melee(call);
            if (both_alive(call)) continue;
            settle_fight(call, noble, noble_slot);
            return;
        case 3:
            pay_tribute(call, noble);
            return;
        default:
            door::send_line(call, "Pardon, sire?");
            door::send_blank(call);
            break;
        }
    }
}

}  // namespace

void meet_noble(Call& call) {
    int noble_slot = find_noble(call);
    if (noble_slot == 0) return;
    auto& noble = call.roster[static_cast<std::size_t>(noble_slot)];
    door::send_line(call, "You meet " + noble_title(noble));
    if (noble.fight_flee != 1) offered_tribute(call, noble);
    else blocked_path(call, noble_slot);
}

}  // namespace orv::combat
