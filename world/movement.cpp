/*
 * Moves the character one cell per command. The chosen direction becomes a row and column change
 * kept in the call, the position is updated, and only then is the tile there looked up and
 * charged. A blocked tile is undone by subtracting the same change, so nothing may alter it
 * between the move and the step back.
 */
#include "world/movement.hpp"

#include "door/exits.hpp"
#include "door/input.hpp"
#include "door/output.hpp"
#include "door/text.hpp"
#include "world/call.hpp"
#include "world/map_view.hpp"
#include "world/provisions.hpp"
#include "world/tiles.hpp"

namespace orv::world {
namespace {

// The row and column change of a direction, or none where the edge is in
// the way.
void take_direction(Call& call, const Direction* direction) {
    const auto& p = call.player();
    int dy = direction ? direction->dy : 0, dx = direction ? direction->dx : 0;
    // Rows and columns run from 1 to map_size. An edge on either axis drops the whole step: NE
    // from row 1 does not slide east.
    if ((dy < 0 && p.map_y <= 1) || (dy > 0 && p.map_y >= map_size) || (dx < 0 && p.map_x <= 1) ||
        (dx > 0 && p.map_x >= map_size))
        dy = dx = 0;
    call.move_dy = dy;
    call.move_dx = dx;
}

// The balance may fall below zero: forest costs 2, so a last turn leaves -1 and the next move is
// refused.
void spend_turns(player::PlayerState& p, int turns) {
    p.turns = static_cast<std::int16_t>(std::max(-32768, p.turns - turns));
}

void refuse_tile(Call& call) {
    door::send_line(call, "Terrain Impassible");
    step_back(call);
    after_move(call);
}

// What the tile entered does. Opponents are charged like a step here and
// met above; places and finds cost nothing and are handed up as they are.
const Tile* enter_tile(Call& call, char code) {
    auto& p = call.player();
    const Tile* tile = tile_for(code);
    if (!tile || tile->kind == TileKind::blocking) {
        refuse_tile(call);
        return nullptr;
    }
    // Both clocks rise before provisions_step so that it counts this step. Open ground in the
    // dungeon still raises the food clock but consumes nothing.
    call.food_clock += tile->food;
    call.water_clock += tile->water;
    spend_turns(p, tile->turns);
    if (tile->provisions == Provisions::always || (tile->provisions == Provisions::wilderness && p.in_dungeon == 0))
        provisions_step(call);
    switch (tile->kind) {
    case TileKind::secret: door::send_line(call, "You have discovered a secret passage!"); [[fallthrough]];
    case TileKind::open:
    case TileKind::forest:
    case TileKind::road:
    case TileKind::blocking: after_move(call); return nullptr;
    case TileKind::monster:
    case TileKind::character:
    case TileKind::chest:
    case TileKind::potion:
    case TileKind::place: return tile;
    }
    return nullptr;
}

// Asks until the reply is found in the key text; none where it stood at an
// odd position there.
const Direction* read_direction(Call& call) {
    for (;;) {
        door::send_blank(call);
        door::send_text(call, "Enter direction, please. - ");
        int position = door::key_position(direction_keys(), door::get_reply(call));
        // Entries start at even positions: NW is found at 10, giving index 4. Position 1 is the
        // question mark and asks again.
        if (position > 1) return position % 2 == 0 ? &directions[position / 2 - 1] : nullptr;
        door::send_line(call, "Valid directions are N S E W NW NE SW SE or Q");
        door::send_blank(call);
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

const std::string& direction_keys() {
    static const std::string keys = [] {
        // The leading mark puts each entry at an even position. The one-column Q must stay last,
        // or entries after it would shift to odd ones.
        std::string text = "?";
        for (const auto& direction : directions) text += direction.typed;
        return text;
    }();
    return keys;
}

const Tile* move_character(Call& call, const Direction* keypad) {
    auto& p = call.player();
    if (p.turns <= 0) {
        door::send_line(call, "Thou hast travelled far enough this day.");
        return nullptr;
    }
    const Direction* direction = keypad ? keypad : read_direction(call);
    take_direction(call, direction);
    bool cancelled = direction && direction->cancels;
    // Q has no row or column change either, so the flag tells it apart from a step the edge
    // refused.
    if (call.move_dy == 0 && call.move_dx == 0 && !cancelled) {
        door::send_line(call, "Terrain Impassable");
        after_move(call);
        return nullptr;
    }
    if (cancelled) {
        door::send_line(call, "Move Cancelled");
        after_move(call);
        return nullptr;
    }
    p.map_y = static_cast<std::int16_t>(p.map_y + call.move_dy);
    p.map_x = static_cast<std::int16_t>(p.map_x + call.move_dx);
    return enter_tile(call, call.grid.tile_at(p.map_y, p.map_x));
}

}  // namespace orv::world
