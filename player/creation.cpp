#include "player/creation.hpp"

#include <cmath>

#include "door/call_time.hpp"
#include "door/input.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "player/chronicle.hpp"
#include "player/numbers.hpp"
#include "player/player_call.hpp"

namespace orv::player {

using door::get_reply;
using door::number_text;
using door::send_blank;
using door::send_line;
using door::send_text;

namespace {

struct RaceModifiers {
    int strength, dexterity, constitution, intelligence;
};

RaceModifiers race_for(const std::string& reply) {
    if (reply == "D") return {5, -5, 5, 0};
    if (reply == "E") return {-5, 5, -5, 5};
    if (reply == "O") return {5, 5, -5, -5};
    return {0, 0, 0, 0};
}

std::string ask_name(PlayerCall& call) {
    for (;;) {
        send_text(call, "By what shalt thou be known? ");
        std::string reply = get_reply(call).substr(0, name_width);
        if (reply.empty()) continue;
        // Such a name would make the character's slot read as a free one, and
        // the next new caller would be given it.
        if (reads_as_free(reply)) {
            send_line(call, "That name belongs to the empty places of the Great Hall; choose another.");
            continue;
        }
        return reply;
    }
}

// One attribute of the screen: its field, cost and floor.
bool adjust(double& points, std::int16_t& attribute, int cost, int floor_value, int step) {
    if (attribute + step < floor_value || points - cost * step < 0) return false;
    attribute = store16(attribute + step);
    points -= cost * step;
    return true;
}

void show_life_point_screen(PlayerCall& call, double points) {
    const auto& p = call.player();
    send_line(call, "<S>trength (2 lps), <D>exterity (1 lp),");
    send_line(call, "<C>onstitution (3 lps), and <I>ntellegence (1 lp).");
    send_blank(call);
    send_line(call, "Strength     : " + number_text(p.strength));
    send_line(call, "Dexterity    : " + number_text(p.dexterity));
    send_line(call, "Constitution : " + number_text(p.constitution));
    send_line(call, "Intellegence : " + number_text(p.intelligence));
    send_blank(call);
    send_line(call, "You have " + number_text(points) + " points left.");
}

void change_attribute(PlayerCall& call, double& points, const AttributeFloors& floors, int step) {
    auto& p = call.player();
    send_text(call, "Which shall it be (S/D/C/I)? ");
    std::string which = get_reply(call);
    bool done = false;
    if (which == "S") done = adjust(points, p.strength, 2, floors.strength, step);
    else if (which == "D") done = adjust(points, p.dexterity, 1, floors.dexterity, step);
    else if (which == "C") done = adjust(points, p.constitution, 3, floors.constitution, step);
    else if (which == "I") done = adjust(points, p.intelligence, 1, floors.intelligence, step);
    if (!done) send_line(call, "Your request is not possible.");
}

void leave_life_point_screen(PlayerCall& call, double points) {
    auto& p = call.player();
    double sum = p.strength + p.dexterity + p.intelligence + p.constitution;
    p.level = store16(std::floor(sum / 80) + 1);
    p.hit_points = p.constitution;
    p.experience = store16(p.experience + p.level * points * 100);
}

}  // namespace

AttributeFloors current_attributes(const PlayerState& p) {
    return {p.strength, p.dexterity, p.constitution, p.intelligence};
}

namespace {

// A level a character rises to is the realm's news; the first level a new
// character is given is not.
double allocate(PlayerCall& call, double points, const AttributeFloors& floors, bool level_is_news) {
    for (;;) {
        show_life_point_screen(call, points);
        send_text(call, "<A>dd, <S>ubtract, or <Q>uit ? ");
        std::string reply = get_reply(call);
        if (reply == "A" || reply == "S") {
            change_attribute(call, points, floors, reply == "A" ? 1 : -1);
        } else if (reply == "Q") {
            int level_before = call.player().level;
            leave_life_point_screen(call, points);
            if (level_is_news && call.player().level > level_before)
                record_event(call, Happening::level, nullptr, call.player().level);
            return points;
        } else {
            send_line(call, "Your request is not possible.");
        }
    }
}

}  // namespace

double allocate_life_points(PlayerCall& call, double points, const AttributeFloors& floors) {
    return allocate(call, points, floors, true);
}

void create_character(PlayerCall& call) {
    auto& p = call.player();
    send_line(call, "Your crest is not in the Great Hall.");
    send_line(call, "We'll enter it now and issue you a small tribute.");
    p.last_date = door::date_text(call);
    p.name = ask_name(call);
    send_line(call, "Declare thy race!");
    send_line(call, "<H>uman, <D>warf,");
    send_line(call, "<E>lf, or <O>rc.");
    send_text(call, "Which shall it be (H/D/E/O)? ");
    RaceModifiers race = race_for(get_reply(call));
    p.constitution = static_cast<std::int16_t>(roll(call, 10, 20 + race.constitution));
    p.dexterity = static_cast<std::int16_t>(roll(call, 10, 20 + race.dexterity));
    p.strength = static_cast<std::int16_t>(roll(call, 10, 20 + race.strength));
    p.intelligence = static_cast<std::int16_t>(roll(call, 10, 20 + race.intelligence));
    call.auto_map = 1;
    p.calls_today = 1;
    p.slain_by = 0;
    for (int location = 1; location <= 5; ++location) p.armour[static_cast<std::size_t>(location - 1)] = 0;
    p.in_dungeon = 0;
    p.armour[5] = 1;
    p.armour[6] = 1;
    p.gold = static_cast<std::int16_t>(roll(call, 10, 20));
    p.map_y = static_cast<std::int16_t>(roll(call, start_area_first, start_area_last));
    p.map_x = static_cast<std::int16_t>(roll(call, start_area_first, start_area_last));
    p.food = 35;
    p.water = 4;
    p.reserved1 = 1;
    p.experience = 0;
    p.fight_flee = 1;
    p.reserved2 = 1;
    p.weapon = 1;
    p.turns = daily_turns;
    p.hit_points = p.constitution;
    p.home_y = 0;
    p.home_x = 0;
    send_line(call, "You have 10 Life Pts.");
    p.spell_points = p.intelligence;
    send_line(call, "With these you may add to :");
    allocate(call, 10, AttributeFloors{}, false);
    record_event(call, Happening::entered);
}

}  // namespace orv::player
