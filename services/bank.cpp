// The bank: one transaction a visit, no fee and no interest. Gold in the bank
// survives the character's death.

#include "services/bank.hpp"

#include <cmath>

#include "door/input.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "player/numbers.hpp"
#include "world/call.hpp"
#include "world/map_view.hpp"

namespace orv::services {
namespace {

constexpr double field_ceiling = 32767;

// Moves an amount between two fields. Each result is rounded on its own, so a
// fraction may make or lose half a piece; that is intended. An amount the
// receiving field cannot hold is refused, so no gold vanishes in a clamp.
bool transfer(std::int16_t& from, std::int16_t& to, double amount) {
    if (!(amount <= from && amount > 0) || std::nearbyint(to + amount) > field_ceiling) return false;
    from = player::store16(from - amount);
    to = player::store16(to + amount);
    return true;
}

}  // namespace

void visit_bank(world::Call& call) {
    auto& p = call.player();
    door::send_blank(call);
    door::send_line(call, "A small fat fellow greets you.");
    door::send_line(call, "You account stands at :" + door::plain_number(p.bank_gold));
    door::send_line(call, "You purse contains    :" + door::plain_number(p.gold));
    door::send_text(call, "Do you wish to <D>eposit or <W>ithdraw? ");
    std::string reply = door::get_reply(call);
    bool withdrawal = reply == "W" && p.bank_gold > 0;
    if (!withdrawal && !(reply == "D" && p.gold > 0)) {
        door::send_line(call, "Your request is denied!!");
        world::show_map(call);
        return;
    }
    door::send_text(call, "He asks you very business-like 'How much?' ");
    double amount = door::numeric_value(door::get_reply(call));
    bool done = withdrawal ? transfer(p.bank_gold, p.gold, amount) : transfer(p.gold, p.bank_gold, amount);
    if (!done) {
        door::send_line(call, "The little man smiles politely and walks away.");
        world::show_map(call);
        return;
    }
    door::send_blank(call);
    door::send_line(call, "The little man writes something down and says");
    door::send_line(call, "    Thank you for banking on Orvanth.");
    door::send_blank(call);
    world::show_map(call);
}

}  // namespace orv::services
