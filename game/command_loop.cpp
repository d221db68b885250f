#include "game/command_loop.hpp"

#include <cstdlib>

#include "combat/call.hpp"
#include "door/input.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "game/step.hpp"
#include "player/game_entry.hpp"
#include "player/while_away.hpp"
#include "player/numbers.hpp"
#include "player/screens.hpp"
#include "world/field_commands.hpp"
#include "world/map_view.hpp"
#include "world/movement.hpp"

namespace orv::game {

using world::Departure;
namespace {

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

void keypad_move(Call& call, const world::Direction& direction) {
    if (call.player().turns <= 0) {
        door::send_line(call, "Thou hast travelled far enough this day.");
        return;
    }
    take_step(call, &direction);
}

void move(Call& call) { take_step(call); }
void camp(Call& call) { world::camp_or_hide(call, Departure::camp); }
void hide(Call& call) { world::camp_or_hide(call, Departure::hide); }

}  // namespace

const std::vector<Command>& commands() {
    // The prompt's keys in the order of its key text: the commands, the
    // keypad's digits in the order of the directions, and V.
    static const std::vector<Command> table = [] {
        std::vector<Command> rows = {
            {'?', help, nullptr},
            {'M', move, nullptr},
            {'T', toggle_map, nullptr},
            {'S', [](Call& call) { player::show_status(call); }, nullptr},
            {'F', toggle_fight, nullptr},
            {'C', camp, nullptr},
            {'H', hide, nullptr},
            {'L', [](Call& call) { world::show_map(call); }, nullptr},
            {'E', [](Call& call) { world::establish(call); }, nullptr},
        };
        for (const auto& direction : world::directions) rows.push_back({direction.keypad, nullptr, &direction});
        rows.push_back({'V', [](Call& call) { player::show_armour(call); }, nullptr});
        return rows;
    }();
    return table;
}

const std::string& command_keys() {
    static const std::string keys = [] {
        std::string text;
        for (const auto& command : commands()) text += command.key;
        return text;
    }();
    return keys;
}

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
    int position = door::key_position(command_keys(), reply);
    // Position 0 is a reply found nowhere: the help, as for "?" and Enter.
    const Command& command = commands()[static_cast<std::size_t>(position > 0 ? position - 1 : 0)];
    if (command.keypad) keypad_move(call, *command.keypad);
    else command.run(call);
}

void play(Call& call) {
    player::game_entry(call);
    player::tell_while_away(call);
    enter_world(call);
    for (;;) command_prompt(call);
}

}  // namespace orv::game
