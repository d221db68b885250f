// Nobles: the other characters of the roster, met where their owners left
// them. A fleeing noble pays tribute; a fighting one blocks the path until the
// caller attacks or pays. The owner takes no part: the noble is read from the
// file as it is, held against his owner's entry while the meeting lasts, and
// both sides are saved together the moment it ends.

#include "combat/meet_noble.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "combat/blocked_path.hpp"
#include "combat/call.hpp"
#include "combat/end_of_fight.hpp"
#include "combat/meet_champion.hpp"
#include "combat/melee.hpp"
#include "combat/tribute.hpp"
#include "door/input.hpp"
#include "door/menu.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "player/chronicle.hpp"
#include "player/name_tables.hpp"
#include "player/numbers.hpp"
#include "player/other_characters.hpp"

namespace orv::combat {
namespace {

using player::PlayerState;
using player::store16;

struct Noble {
    int slot = 0;
    PlayerState as_read;
    std::unique_ptr<platform::FileLock> hold;
    // Someone living stands here, though held on another node.
    bool someone_here = false;
};

bool stands_here(Call& call, int s) {
    const auto& me = call.player();
    const auto& other = call.roster[static_cast<std::size_t>(s)];
    return s != call.slot && !other.is_free() && other.slain_by == 0 && other.map_y == me.map_y &&
           other.map_x == me.map_x;
}

// A character played or met on another node right now is passed over like a
// slain one; the one held is read again, since he may have moved meanwhile.
Noble find_noble(Call& call) {
    player::read_other_characters(call);
    bool someone_here = false;
    for (int s = 1; s <= static_cast<int>(player::roster_records); ++s) {
        if (!stands_here(call, s)) continue;
        Noble noble{s, {}, player::hold_character(call, s)};
        if (!noble.hold) {
            someone_here = true;
            continue;
        }
        player::read_other_characters(call);
        if (!stands_here(call, s)) continue;
        noble.as_read = call.roster[static_cast<std::size_t>(s)];
        return noble;
    }
    Noble nobody;
    nobody.someone_here = someone_here;
    return nobody;
}

std::string noble_title(const PlayerState& noble) {
    return player::NameTables::title(noble.level) + " " + door::shown_text(noble.name);
}

PlayerState& held(Call& call, const Noble& noble) { return call.roster[static_cast<std::size_t>(noble.slot)]; }

// Each way a meeting ends is saved at once, both sides in one save.
void offered_tribute(Call& call, const Noble& held_noble) {
    door::send_line(call, "He humbly offers tribute to you.");
    double amount = pay_over(held(call, held_noble), call.player());
    player::save_meeting(call, held_noble.slot, held_noble.as_read);
    player::record_event(call, player::Happening::tribute_taken, &held(call, held_noble),
                         static_cast<long long>(amount));
    door::send_line(call, "Adding to your purse " + door::number_text(amount));
    remove_marker(call);
}

void pay_tribute(Call& call, const Noble& held_noble) {
    double amount = pay_over(call.player(), held(call, held_noble));
    player::save_meeting(call, held_noble.slot, held_noble.as_read);
    player::record_event(call, player::Happening::tribute_paid, &held(call, held_noble),
                         static_cast<long long>(amount));
    door::send_line(call, "He smiles and moves aside.");
    remove_marker(call);
}

// A side fell: the outcome goes into the noble's record.
void settle_fight(Call& call, const Noble& held_noble) {
    const auto& me = call.player();
    auto& noble = held(call, held_noble);
    if (me.hit_points > 0) {
        // A caller playing unrecorded in slot 0 would write 0, which means alive.
        noble.slain_by = static_cast<std::int16_t>(call.slot > 0 ? call.slot : held_noble.slot);
    } else {
        noble.hit_points = store16(call.opponent.hit_points);
        noble.gold = store16(1.2 * std::max<double>(me.gold, 0) + noble.gold);
        noble.experience = store16(std::max(100.0 * me.constitution + 50.0 * me.level, 0.0));
    }
    player::save_meeting(call, held_noble.slot, held_noble.as_read);
    player::record_event(call, me.hit_points > 0 ? player::Happening::slew : player::Happening::slain_by, &noble);
}

// True when the meeting is over.
bool attack(Call& call, const Noble& held_noble) {
    melee(call);
    if (both_alive(call)) return false;
    settle_fight(call, held_noble);
    return true;
}

bool pay(Call& call, const Noble& held_noble) {
    pay_tribute(call, held_noble);
    return true;
}

void blocked_path(Call& call, const Noble& held_noble) {
    face_character(call, held(call, held_noble), noble_title(held(call, held_noble)));
    blocked_path_menu<const Noble>(call, held_noble, attack, pay);
}

}  // namespace

void meet_noble(Call& call) {
    Noble noble = find_noble(call);
    if (noble.slot == 0) {
        // The board's own come first; then a champion of another realm.
        if (!noble.someone_here && meet_champion(call)) return;
        // Slain, moved on or freed since the map was laid: the marker laid
        // for him goes, as after a meeting. A character at play on another
        // node keeps his, and a marker the map file holds stays.
        const auto& me = call.player();
        if (!noble.someone_here && call.grid.laid_at_load(me.map_y, me.map_x)) remove_marker(call);
        return;
    }
    door::send_line(call, "You meet " + noble_title(noble.as_read));
    if (noble.as_read.fight_flee != 1) offered_tribute(call, noble);
    else blocked_path(call, noble);
}

}  // namespace orv::combat
