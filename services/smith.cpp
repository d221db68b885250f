// The "City." place: one smith sells armour a grade at a time for each body
// location, and the next weapon grade, at prices set anew at every visit.

#include "services/smith.hpp"

#include <cmath>

#include "door/input.hpp"
#include "door/menu.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "player/name_tables.hpp"
#include "player/numbers.hpp"
#include "world/call.hpp"
#include "world/map_view.hpp"

namespace orv::services {
namespace {

using door::number_text;
using door::send_line;

// The price factor in hundredths (80..99 or 101..120), drawn once a visit;
// kept whole so that prices are exact.
int draw_price_factor(world::Call& call) {
    int sign = player::roll(call, 1, 100) > 50 ? 1 : -1;
    int percent = player::roll(call, 1, 20);
    return 100 + sign * percent;
}

double armour_price(const player::PlayerState& p, int location, int price_factor) {
    return (p.armour[static_cast<std::size_t>(location - 1)] + 1.0) * price_factor;
}

double weapon_price(const player::PlayerState& p, int price_factor) { return (p.weapon + 1.0) * price_factor * 1.5; }

// The location typed, rounded to the nearest whole number with halves going
// to the odd neighbour.
double location_reply(const std::string& reply) {
    double value = door::numeric_value(reply);
    double below = std::floor(value);
    if (value - below != 0.5) return std::round(value);
    return std::fmod(below, 2) != 0 ? below : below + 1;
}

void refused(world::Call& call) {
    send_line(call, "He frowns and helps you, rather");
    send_line(call, "roughly, leave the shop.");
}

bool buy_armour(world::Call& call, int price_factor) {
    auto& p = call.player();
    send_line(call, "Armor it is. I have several to choose from.");
    for (int location = 1; location <= 7; ++location)
        send_line(call, number_text(location) + ". " + player::NameTables::location_name(location) +
                            " (cost = " + number_text(armour_price(p, location, price_factor)) + ")");
    door::send_text(call, "For which location ? <1-7> ");
    double location = location_reply(door::get_reply(call));
    if (!(location >= 1 && location <= 7)) return false;
    int chosen = static_cast<int>(location);
    double price = armour_price(p, chosen, price_factor);
    if (!(p.gold > price)) return false;
    send_line(call, "He smiles, takes your money,");
    send_line(call, "and helps you on with the armor.");
    p.gold = player::store16(p.gold - price);
    auto& grade = p.armour[static_cast<std::size_t>(chosen - 1)];
    grade = player::store16(grade + 1);
    return true;
}

bool buy_weapon(world::Call& call, int price_factor) {
    auto& p = call.player();
    send_line(call, "Weapons it shall be.");
    send_line(call, "Let us see what I have.");
    double price = weapon_price(p, price_factor);
    send_line(call, player::NameTables::weapon_name(p.weapon + 1) + " (cost = " + number_text(price) + ")");
    door::send_text(call, "Would you like to purchase one? <Y/N> ");
    if (door::get_reply(call) != "Y" || !(p.gold > price)) return false;
    send_line(call, "He smiles, takes your money,");
    send_line(call, "and hands you a gleaming weapon.");
    p.gold = player::store16(p.gold - price);
    p.weapon = player::store16(p.weapon + 1);
    return true;
}

// A purchase the smith offers; none for Leave.
struct Choice {
    char key;
    bool (*buy)(world::Call&, int price_factor);
};

const Choice choices[] = {{'A', buy_armour}, {'W', buy_weapon}, {'L', nullptr}};

}  // namespace

void visit_smith(world::Call& call) {
    door::send_blank(call);
    send_line(call, "You are greeted by a muscular man who asks, ");
    int price_factor = draw_price_factor(call);
    for (;;) {
        const Choice& choice = door::choice_asked(call, choices, [&] {
            door::send_text(call, "'Dost thou wish to purchase <W>eapon, <A>rmor, or to <L>eave?' ");
        });
        if (!choice.buy) {
            world::show_map(call);
            return;
        }
        if (!choice.buy(call, price_factor)) {
            refused(call);
            world::show_map(call);
            return;
        }
    }
}

}  // namespace orv::services
