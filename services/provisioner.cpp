// The "Town." place sells food (two days a gold piece) and water (five),
// as much as the character's strength can carry.

#include "services/provisioner.hpp"

#include "door/input.hpp"
#include "door/menu.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "player/numbers.hpp"
#include "services/choice.hpp"

namespace orv::services {
namespace {

struct Provision {
    const char* name;
    double units_per_gold, carried_per_strength;
};

constexpr Provision food{"Food", 2, 10}, water{"Water", 5, 2};

Visit buy(world::Call& call, const Provision& item, std::int16_t& stock) {
    auto& p = call.player();
    door::send_line(call,
                    std::string(item.name) + " costs 1 gp per " + door::number_text(item.units_per_gold) + " days.");
    door::send_text(call, "Purchase how many gold pieces worth? ");
    double sum = door::numeric_value(door::get_reply(call));
    if (sum > p.gold || sum < 1) {
        door::send_line(call, "Sorry we cannot help you.");
        return Visit::goes_on;
    }
    stock = player::store16(stock + item.units_per_gold * sum);
    double most = item.carried_per_strength * p.strength;
    if (stock > most) stock = player::store16(most);
    // The whole sum is paid even when the load was cut to what can be carried.
    p.gold = player::store16(p.gold - sum);
    return Visit::goes_on;
}

const Choice choices[] = {
    {'F', [](world::Call& call) { return buy(call, food, call.player().food); }},
    {'W', [](world::Call& call) { return buy(call, water, call.player().water); }},
    {'L', leave},
};

}  // namespace

void visit_provisioner(world::Call& call) {
    for (;;) {
        const Choice& choice = door::choice_asked(call, choices, [&] {
            door::send_blank(call);
            door::send_line(call, "Dost thou wish to purchase");
            door::send_text(call, "<F>ood, <W>ater, or to <L>eave? ");
        });
        if (choice.run(call) == Visit::over) return;
    }
}

}  // namespace orv::services
