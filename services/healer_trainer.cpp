// The "Homestead." place: a healer who sells hit points back up to the
// constitution, and a trainer who turns experience and gold into life points.

#include "services/healer_trainer.hpp"

#include <algorithm>
#include <cmath>

#include "door/input.hpp"
#include "door/menu.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "player/creation.hpp"
#include "player/numbers.hpp"
#include "services/choice.hpp"
#include "services/prices.hpp"

namespace orv::services {
namespace {

using door::number_text;
using door::send_line;

// "How many shall you purchase ?" with the most on offer; an empty reply
// takes all of it.
double ask_amount(world::Call& call, double most) {
    door::send_text(call, "How many shall you purchase ? <" + number_text(most) + ">");
    std::string reply = door::get_reply(call);
    return reply.empty() ? most : door::numeric_value(reply);
}

bool purchase_allowed(double amount, double price, double most, double gold) {
    return amount * price < gold && amount <= most && amount > 0;
}

Visit heal(world::Call& call) {
    auto& p = call.player();
    double price = 25.0 * price_level(p.level);
    send_line(call, "You are greeted by a robed figure, who states.");
    send_line(call, "Healing costs " + number_text(price) + " per point.");
    if (!(p.gold > price) || !(p.hit_points < p.constitution)) {
        send_line(call, "Alas, we are not able to help you.");
        return Visit::goes_on;
    }
    double most = static_cast<double>(p.constitution) - p.hit_points;
    double amount = ask_amount(call, most);
    if (!purchase_allowed(amount, price, most, p.gold)) return Visit::goes_on;
    p.hit_points = player::store16(p.hit_points + amount);
    p.gold = player::store16(p.gold - price * amount);
    send_line(call, "You are filled with a sense of warmth.");
    return Visit::goes_on;
}

Visit train(world::Call& call) {
    auto& p = call.player();
    int level = price_level(p.level);
    double price = 10.0 * level, experience_rate = 100.0 * level;
    send_line(call, "You are greeted by an armored figure, who states.");
    send_line(call, "Training costs " + number_text(price) + " per point.");
    if (!(p.experience > experience_rate)) {
        send_line(call, "Alas, we are not able to help you.");
        return Visit::goes_on;
    }
    double most = std::floor(p.experience / experience_rate);
    double amount = ask_amount(call, most);
    if (!purchase_allowed(amount, price, most, p.gold)) return Visit::goes_on;
    p.gold = player::store16(p.gold - price * amount);
    p.experience = player::store16(p.experience - experience_rate * amount);
    player::allocate_life_points(call, amount, player::current_attributes(p));
    return Visit::goes_on;
}

const Choice choices[] = {{'H', heal}, {'T', train}, {'L', leave}};

}  // namespace

void visit_healer_trainer(world::Call& call) {
    for (;;) {
        const Choice& choice = door::choice_asked(call, choices, [&] {
            door::send_blank(call);
            door::send_text(call, "Dost thou <H>eal wounds, <T>rain or <L>eave? ");
        });
        if (choice.run(call) == Visit::over) return;
    }
}

}  // namespace orv::services
