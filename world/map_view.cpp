#include "world/map_view.hpp"

#include <string>
#include <vector>

#include "door/output.hpp"
#include "door/text.hpp"
#include "platform/files.hpp"
#include "world/call.hpp"
#include "world/champions_on_map.hpp"
#include "world/tiles.hpp"
#include "world/window_words.hpp"

namespace orv::world {
namespace {

constexpr std::size_t map_bytes = map_size * map_size;

void lay_overlay(Call& call) {
    auto& grid = call.grid;
    const auto& me = call.player();
    grid.set_tile(me.map_y, me.map_x, open_ground);
    for (int r = 1; r <= static_cast<int>(player::roster_records); ++r) {
        const auto& other = call.roster[static_cast<std::size_t>(r)];
        if (r != call.slot) {
            if (other.is_free() || other.slain_by != 0) continue;
            grid.lay_marker(other.map_y, other.map_x, other.hidden == 0 ? character_marker : hidden_character_marker);
            if (other.home_y != 0) grid.set_tile(other.home_y, other.home_x, others_homestead);
        } else if (other.home_y != 0) {
            grid.set_tile(other.home_y, other.home_x, own_homestead);
        }
    }
}

char window_cell(Call& call, int row, int column, int sight) {
    const auto& me = call.player();
    if (!inside_map(row, column)) return call.state.plain ? '\0' : ' ';
    if (row == me.map_y && column == me.map_x) return 'P';
    char code = call.grid.tile_at(row, column);
    if (const Tile* tile = tile_for(code))
        return tile->seen_by_sharp && sight > me.intelligence ? open_ground : tile->shown;
    // A damaged map must not send control bytes to the caller's screen.
    if (static_cast<unsigned char>(code) < 32 || code == 127) return '?';
    return code;
}

}  // namespace

void load_map(Call& call) {
    bool dungeon = call.player().in_dungeon != 0;
    const std::string path = call.path(dungeon ? dungeon_file : wilderness_file);
    std::string bytes = platform::read_prefix(path, map_bytes);
    // A short map plays with its missing cells impassable; the sysop hears of it.
    if (bytes.size() < map_bytes)
        call.devices.log_failure(path + " is " + std::to_string(bytes.size()) + " bytes; a map file holds " +
                                 std::to_string(map_bytes) + ", so its missing cells are impassable");
    for (int n = 1; n <= map_size; ++n) {
        std::size_t start = static_cast<std::size_t>(n - 1) * map_size;
        call.grid.set_row(n, start < bytes.size() ? bytes.substr(start, map_size) : std::string());
        if (n % 10 == 0) door::send_text(call, ".");
    }
    if (dungeon) return;
    find_champions(call);
    lay_overlay(call);
    lay_champions(call);
}

void show_map(Call& call) {
    const auto& me = call.player();
    int sight = player::roll(call, 1, 200);
    door::send_blank(call);
    call.output.text_colour = 11;
    std::vector<std::string> rows;
    for (int row = me.map_y - 3; row <= me.map_y + 3; ++row) {
        std::string line;
        for (int column = me.map_x - 5; column <= me.map_x + 5; ++column) line += window_cell(call, row, column, sight);
        rows.push_back(std::move(line));
    }
    if (call.state.plain) {
        for (const auto& line : window_in_words(rows)) door::send_line(call, line);
    } else {
        door::send_line(call, "#############");
        for (const auto& line : rows) door::send_line(call, "#" + line + "#");
        door::send_line(call, "#############");
    }
    call.output.text_colour = 1;
    door::send_line(call, "World Co-ords");
    door::send_line(call, " X: " + door::plain_number(me.map_x) + " Y: " + door::plain_number(me.map_y));
    door::send_line(call, " Turns = " + door::plain_number(me.turns));
    call.output.text_colour = 4;
}

}  // namespace orv::world
