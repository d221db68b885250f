#include "world/movement.hpp"

#include "door/exits.hpp"
#include "door/input.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "world/call.hpp"
#include "world/map_view.hpp"
#include "world/provisions.hpp"

namespace orv::world {
namespace {

const std::string direction_keys = "?N S W E NWNESWSEQ";

struct Step {
    int dy, dx;
};

// The change of an even code 2..16, or none when the edge is in the way.
Step step_for(int code, int row, int column) {
    Step step{0, 0};
    switch (code) {
    case 2: step = {-1, 0}; break;
    case 4: step = {1, 0}; break;
    case 6: step = {0, -1}; break;
    case 8: step = {0, 1}; break;
    case 10: step = {-1, -1}; break;
    case 12: step = {-1, 1}; break;
    case 14: step = {1, -1}; break;
    case 16: step = {1, 1}; break;
    default: return step;
    }
    if ((step.dy < 0 && row <= 1) || (step.dy > 0 && row >= map_size) || (step.dx < 0 && column <= 1) ||
        (step.dx > 0 && column >= map_size))
        return {0, 0};
    return step;
}

void spend_turns(player::PlayerState& p, int turns) {
    p.turns = static_cast<std::int16_t>(std::max(-32768, p.turns - turns));
}

// The code of the step under way and its row and column change.
void take_direction(Call& call, int code) {
    const auto& p = call.player();
    Step step = step_for(code, p.map_y, p.map_x);
    call.direction_code = code;
    call.move_dy = step.dy;
    call.move_dx = step.dx;
}

void refuse_tile(Call& call) {
    door::send_line(call, "Terrain Impassible");
    step_back(call);
    after_move(call);
}

// What the tile entered does. Opponents are charged like a step here and
// met above; places and finds cost nothing and are handed up as they are.
char enter_tile(Call& call, char tile) {
    auto& p = call.player();
    switch (tile) {
    case ' ':
        call.food_clock += 1;
        spend_turns(p, 1);
        if (p.in_dungeon == 0) provisions_step(call);
        after_move(call);
        return no_tile;
    case '?':
        call.food_clock += 1;
        call.water_clock += 2;
        spend_turns(p, 2);
        provisions_step(call);
        after_move(call);
        return no_tile;
    case 'A': case 'a': case 'M': case 'm':
        call.food_clock += 1;
        call.water_clock += 1;
        spend_turns(p, 1);
        provisions_step(call);
        return tile;
    case 's':
        spend_turns(p, 1);
        door::send_line(call, "You have discovered a secret passage!");
        after_move(call);
        return no_tile;
    case 'W':
        after_move(call);
        return no_tile;
    case 'H': case 'T': case 'C': case '@': case 'D': case 'B': case '$': case 'e': case 'd':
    case 't': case 'p':
        return tile;
    default:
        refuse_tile(call);
        return no_tile;
    }
}

}  // namespace

void step_back(Call& call) {
    auto& p = call.player();
    p.map_y = static_cast<std::int16_t>(p.map_y - call.move_dy);
    p.map_x = static_cast<std::int16_t>(p.map_x - call.move_dx);
}

void after_move(Call& call) {
    if (call.auto_map > 0) show_map(call);
}

void read_direction(Call& call) {
    for (;;) {
        door::send_blank(call);
        door::send_text(call, "Enter direction, please. - ");
        int code = door::key_position(direction_keys, door::get_reply(call));
        if (code > 1) return take_direction(call, code);
        door::send_line(call, "Valid directions are N S E W NW NE SW SE or Q");
        door::send_blank(call);
    }
}

char move_character(Call& call, int keypad_code) {
    auto& p = call.player();
    if (p.turns <= 0) {
        door::send_line(call, "Thou hast travelled far enough this day.");
        return no_tile;
    }
    if (keypad_code != 0) take_direction(call, keypad_code);
    else read_direction(call);
    if (call.move_dy == 0 && call.move_dx == 0 && call.direction_code < cancel_code) {
        door::send_line(call, "Terrain Impassable");
        after_move(call);
        return no_tile;
    }
    if (call.direction_code == cancel_code) {
        door::send_line(call, "Move Cancelled");
        after_move(call);
        return no_tile;
    }
    p.map_y = static_cast<std::int16_t>(p.map_y + call.move_dy);
    p.map_x = static_cast<std::int16_t>(p.map_x + call.move_dx);
    return enter_tile(call, call.grid.tile_at(p.map_y, p.map_x));
}

}  // namespace orv::world
