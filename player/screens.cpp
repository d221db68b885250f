/*
 * Sends the caller two views of the character, a status list and a body-shaped armour diagram.
 * Both read the player record through the call and print it line by line without changing it, so
 * they can run in either order. Numbers and the name pass through the door text helpers, while the
 * title and the weapon name come from NameTables.
 */
#include "player/screens.hpp"

#include "door/output.hpp"
#include "door/text.hpp"
#include "player/name_tables.hpp"
#include "player/player_call.hpp"

namespace orv::player {

using door::number_text;
using door::plain_number;
using door::send_blank;
using door::send_line;

void show_status(PlayerCall& call) {
    const auto& p = call.player();
    send_line(call, "Name         : " + door::shown_text(p.name));
    send_line(call, "Level        : " + NameTables::title(p.level));
    send_line(call, "Strength     : " + number_text(p.strength));
    send_line(call, "Dexterity    : " + number_text(p.dexterity));
    send_line(call, "Constitution : " + number_text(p.constitution));
    send_line(call, "Intellegence : " + number_text(p.intelligence));
    send_line(call, "Hit Points   : " + number_text(p.hit_points));
    send_line(call, "Experience   : " + number_text(p.experience));
    send_line(call, "Turns        : " + number_text(p.turns));
    send_line(call, "Food         : " + number_text(p.food));
    send_line(call, "Water        : " + number_text(p.water));
    // Only a stored 1 reads as Fight; 0 and every other value read as Flee.
    send_line(call, std::string("Fight/Flee   : ") + (p.fight_flee == 1 ? "Fight" : "Flee"));
    send_line(call, "Weapon       : " + NameTables::weapon_name(p.weapon));
    send_line(call, "Gold held    : " + number_text(p.gold));
    send_line(call, "Gold in bank : " + number_text(p.bank_gold));
    send_line(call, "Spell Points : " + number_text(p.spell_points));
    // The count is a constant, not a field of the record, so it is the same for every character.
    send_line(call, "Spells       : " + number_text(2));
}

void show_armour(PlayerCall& call) {
    const auto& p = call.player();
    // Body locations count from 1 and the array from 0, so location 5, the head, reads armour[4].
    auto grade = [&](int location) { return plain_number(p.armour[static_cast<std::size_t>(location - 1)]); };
    send_blank(call);
    send_line(call, "        Armor Worn");
    send_blank(call);
    send_line(call, "           Head");
    send_line(call, "            " + grade(5));
    send_blank(call);
    send_line(call, "Left Arm   Chest   Right Arm");
    // The padding is fixed, so a longer grade pushes the ones after it to the right.
    send_line(call, "    " + grade(4) + "       " + grade(6) + "         " + grade(3));
    send_blank(call);
    send_line(call, "          Abdomen");
    send_line(call, "            " + grade(7));
    send_blank(call);
    send_line(call, "Left leg           Right Leg");
    send_line(call, "    " + grade(2) + "                 " + grade(1));
    send_blank(call);
}

}  // namespace orv::player
