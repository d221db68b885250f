// Chests and potions: found once per load of the level, taken off the map
// at once, opened or drunk at the caller's word. No map window follows.

#include "game/finds.hpp"

#include "combat/call.hpp"
#include "combat/end_of_fight.hpp"
#include "door/exits.hpp"
#include "door/input.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "player/chronicle.hpp"
#include "player/numbers.hpp"
#include "world/tiles.hpp"

namespace orv::game {
namespace {

// The find leaves the grid whatever the answer; true when the caller takes it.
bool offer_find(combat::Call& call, const char* found, const char* question) {
    const auto& p = call.player();
    call.grid.set_tile(p.map_y, p.map_x, world::open_ground);
    door::send_line(call, found);
    door::send_text(call, question);
    return door::get_reply(call) == "Y";
}

// A find that leaves no hit points ends the character like a lost fight.
void check_death(combat::Call& call, const char* cause) {
    if (call.player().hit_points >= 1) return;
    player::record_event(call, player::Happening::slain, nullptr, 0, cause);
    combat::end_of_fight(call);
    player::save_and_leave(call);
}

}  // namespace

void open_chest(combat::Call& call) {
    auto& p = call.player();
    if (!offer_find(call, "You have found a chest!", "Do you try to open it?")) return;
    int r = player::roll(call, 1, 200);
    if (p.dexterity > r) {
        p.gold = player::store16(p.gold + 10.0 * r);
        door::send_line(call, "It opens! You find " + door::number_text(10 * r) + " gold pieces.");
        return;
    }
    int damage = r / 20;
    p.hit_points = player::store16(p.hit_points - damage);
    door::send_line(call, "It was trapped! You take " + door::number_text(damage) + " points of damage.");
    check_death(call, "chest");
}

void drink_potion(combat::Call& call) {
    auto& p = call.player();
    if (!offer_find(call, "You have found a potion!", "Do you drink it?")) return;
    bool weakens = player::roll(call, 1, 100) > 50;
    int strength = player::roll(call, 1, 20);
    if (!weakens) {
        int healed = p.hit_points + strength;
        p.hit_points = player::store16(healed > p.constitution ? p.constitution : healed);
        door::send_line(call, "You feel refreshed.");
        return;
    }
    p.hit_points = player::store16(p.hit_points - strength);
    check_death(call, "potion");
    door::send_line(call, "You feel weakened.");
}

}  // namespace orv::game
