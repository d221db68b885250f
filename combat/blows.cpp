// A blow is a percentile roll read against fixed bands, with a hit location,
// damage from weapon, strength and armour, and a short text.

#include "combat/blows.hpp"

#include <algorithm>
#include <cmath>

#include "combat/call.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "player/name_tables.hpp"
#include "player/numbers.hpp"

namespace orv::combat {
namespace {

using door::send_blank;
using door::send_line;

enum class Band { stumble, miss, hit, off_balance, full_fury };

constexpr int stumble_bonus = 15, off_balance_bonus = -10;

// Totals beyond the bands read as the nearest one.
Band player_band(int total) {
    if (total <= 5) return Band::stumble;
    if (total <= 40) return Band::miss;
    if (total <= 70) return Band::hit;
    if (total <= 95) return Band::off_balance;
    return Band::full_fury;
}

Band opponent_band(int total) {
    if (total <= 5) return Band::stumble;
    if (total <= 40) return Band::miss;
    if (total <= 90) return Band::hit;
    if (total <= 95) return Band::off_balance;
    return Band::full_fury;
}

// The attack roll: location first, then the percentile with the carried bonus.
struct Attack {
    int location;
    int total;
};

Attack roll_attack(Call& call, int own_modifier) {
    auto& state = call.combat;
    state.full_fury = false;
    int modifier = state.next_roll_bonus + own_modifier;
    state.next_roll_bonus = 0;
    int location = player::roll(call, 1, 7);
    int total = player::roll(call, 1, 100) + modifier;
    return {location, total};
}

std::string damage_amount(double d) { return d > 0 ? door::plain_number(d) : "no"; }

const char* opponent_state(int left, int constitution) {
    int half = static_cast<int>(std::floor(constitution / 2.0));
    int quarter = static_cast<int>(std::floor(constitution / 4.0));
    if (left > constitution) return "He seems angry now.";
    if (left > half) return "He isn't impressed.";
    if (left > quarter) return "You have his attention.";
    if (left > 0) return "He seems worried now.";
    return "He ain't worried no more, he's dead.";
}

void player_damage(Call& call) {
    const auto& p = call.player();
    auto& foe = call.opponent;
    double d = call.combat.full_fury
                   ? std::floor(p.strength * 0.2) + 3.0 * p.weapon
                   : std::floor((static_cast<double>(p.strength) - foe.strength) * 0.2) + 3.0 * p.weapon - p.level;
    if (d > 0) foe.hit_points = static_cast<int>(foe.hit_points - d);
    send_line(call, "Your blow does " + damage_amount(d) + " pts of damage.");
    send_line(call, opponent_state(foe.hit_points, p.constitution));
    send_blank(call);
}

void opponent_damage(Call& call, int location) {
    auto& p = call.player();
    const auto& foe = call.opponent;
    const double cast = call.combat.cast_points;
    double d = call.combat.full_fury ? 3.0 * foe.weapon + std::floor(0.1 * foe.strength) - cast
                                     : 3.0 * foe.weapon - p.armour[static_cast<std::size_t>(location - 1)] +
                                           std::floor((static_cast<double>(foe.strength) - p.strength) * 0.1) - cast;
    if (d > 0) p.hit_points = player::store16(p.hit_points - d);
    send_line(call, "His blow does " + damage_amount(d) + " pts of damage.");
    send_line(call, door::plain_number(p.hit_points) + " pts remain.");
    send_blank(call);
}

}  // namespace

void player_blow(Call& call) {
    if (call.combat.pending_spell != PendingSpell::none) {
        resolve_spell(call);
        return;
    }
    auto& p = call.player();
    Attack attack = roll_attack(call, p.dexterity - p.strength);
    const std::string& loc = player::NameTables::location_name(attack.location);
    send_blank(call);
    call.output.text_colour = 5;
    switch (player_band(attack.total)) {
    case Band::stumble:
        send_line(call, "You stumble and lower your defenses.");
        send_blank(call);
        call.combat.next_roll_bonus = stumble_bonus;
        break;
    case Band::miss:
        send_line(call, "You miss his " + loc + " (just barely).");
        send_blank(call);
        break;
    case Band::hit:
        send_line(call, "You hit his " + loc + " --- soundly.");
        player_damage(call);
        break;
    case Band::off_balance:
        send_line(call, "You hit his " + loc + " and he is off balance.");
        call.combat.next_roll_bonus = off_balance_bonus;
        player_damage(call);
        break;
    case Band::full_fury:
        send_line(call, "You hit his " + loc + " with full fury.");
        call.combat.full_fury = true;
        player_damage(call);
        break;
    }
    call.output.text_colour = 4;
}

void opponent_blow(Call& call) {
    auto& p = call.player();
    Attack attack = roll_attack(call, 0);
    const std::string& loc = player::NameTables::location_name(attack.location);
    send_blank(call);
    call.output.text_colour = 14;
    switch (opponent_band(attack.total)) {
    case Band::stumble:
        send_line(call, "He stumbles and lowers his defenses.");
        send_blank(call);
        call.combat.next_roll_bonus = stumble_bonus;
        break;
    case Band::miss:
        send_line(call, "He misses your " + loc + " (just barely).");
        send_blank(call);
        break;
    case Band::hit:
        // This band's line has no closing words and no full stop.
        send_line(call, "He hits your " + loc);
        opponent_damage(call, attack.location);
        break;
    case Band::off_balance:
        send_line(call, "He hits your " + loc + " and you feel dizzy.");
        call.combat.next_roll_bonus = off_balance_bonus;
        p.dexterity = player::store16(p.dexterity - 1);
        opponent_damage(call, attack.location);
        break;
    case Band::full_fury:
        send_line(call, "He hit your " + loc + " with full fury.");
        call.combat.full_fury = true;
        p.strength = player::store16(p.strength - 1);
        opponent_damage(call, attack.location);
        break;
    }
    call.output.text_colour = 4;
}

void resolve_spell(Call& call) {
    auto& p = call.player();
    auto& state = call.combat;
    call.output.text_colour = 5;
    if (state.pending_spell == PendingSpell::shield) {
        send_line(call, "Your magical shield appears!");
    } else if (state.pending_spell == PendingSpell::heal) {
        p.hit_points = player::store16(std::min<double>(p.hit_points + state.cast_points, p.constitution));
        state.cast_points = 0;
        send_line(call, "Your wounds heal magically!");
    } else {
        send_line(call, "Your spell FAILS!");
    }
    call.output.text_colour = 4;
    state.pending_spell = PendingSpell::none;
}

}  // namespace orv::combat
