#include "game/command_loop.hpp"

#include <cstdlib>

#include "combat/call.hpp"
#include "door/input.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "game/step.hpp"
#include "player/game_entry.hpp"
#include "player/numbers.hpp"
#include "player/screens.hpp"
#include "world/field_commands.hpp"
#include "world/map_view.hpp"

namespace orv::game {

using world::Departure;
namespace {

const std::string command_keys = "?MTSFCHLE824679135V";
constexpr int first_keypad_position = 10, last_keypad_position = 18;

void help(Call& call) {
    door::send_line(call, "Pardon, sire?");
    door::send_blank(call);
    door::send_line(call, "<M>ove           <?>Help");
    door::send_line(call, "<T>oggle map     <Q>uit");
    door::send_line(call, "<S>tatus         <F>ight");
    door::send_line(call, "<C>amp           <H>ide ");
    door::send_line(call, "<L>ook at map    <E>stablish ");
    door::send_line(call, "<V>iew armor                 ");
    door::send_blank(call);
}

void toggle_map(Call& call) {
    call.auto_map = std::abs(call.auto_map - 1);
    door::send_line(call, call.auto_map == 1 ? "Automatic Map Display ON" : "Automatic Map Display OFF");
}

void toggle_fight(Call& call) {
    auto& p = call.player();
    p.fight_flee = player::store16(std::abs(p.fight_flee - 1));
    door::send_line(call, p.fight_flee == 1 ? "Automatic Studlyness ON" : "Automatic Studlyness OFF");
}

void keypad_move(Call& call, int position) {
    if (call.player().turns <= 0) {
        door::send_line(call, "Thou hast travelled far enough this day.");
        return;
    }
    take_step(call, 2 * position - 18);
}

}  // namespace

void enter_world(Call& call) {
    world::bring_onto_map(call.player());
    door::send_line(call, "Teleporting to Orvanth. ");
    door::send_line(call, "Contact made.");
    door::send_line(call, "Please wait while we align the transmitter.");
    door::send_blank(call);
    door::send_text(call, "Establishing beam trajectory.");
    world::load_map(call);
    door::send_line(call, "Locked on, sending NOW.");
    world::show_map(call);
}

void command_prompt(Call& call) {
    door::send_blank(call);
    door::send_text(call, "Command <?CEFHLMQSTV> ");
    std::string reply = door::get_reply(call);
    // Q, which the prompt and the help offer, leaves the way Camp does.
    if (reply == "Q") reply = "C";
    int position = door::key_position(command_keys, reply);
    if (position >= first_keypad_position && position <= last_keypad_position) {
        keypad_move(call, position);
        return;
    }
    switch (position) {
    case 2: take_step(call); break;
    case 3: toggle_map(call); break;
    case 4: player::show_status(call); break;
    case 5: toggle_fight(call); break;
    case 6: world::camp_or_hide(call, Departure::camp); break;
    case 7: world::camp_or_hide(call, Departure::hide); break;
    case 8: world::show_map(call); break;
    case 9: world::establish(call); break;
    case 19: player::show_armour(call); break;
    default: help(call); break;
    }
}

void play(Call& call) {
    player::game_entry(call);
    enter_world(call);
    for (;;) command_prompt(call);
}

}  // namespace orv::game
