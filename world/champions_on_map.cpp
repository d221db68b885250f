#include "world/champions_on_map.hpp"

#include "door/call_time.hpp"
#include "door/text.hpp"
#include "league/member_list.hpp"
#include "league/league_files.hpp"
#include "player/name_tables.hpp"
#include "world/call.hpp"
#include "world/tiles.hpp"

namespace orv::world {

void find_champions(Call& call) {
    call.champions.clear();
    std::string problem;
    auto league = league::read_league(call.folder, problem);
    if (!problem.empty()) {
        call.devices.log_failure(problem + "; the champions of other realms are left out of this call");
        return;
    }
    if (!league) return;
    const MapGrid& grid = call.grid;
    const std::string today = door::date_text(call);
    call.champions = league::champions_of_day(
        league->state, today, [&](int row, int column) { return grid.tile_at(row, column) == open_ground; },
        league::met_on(league->claims, today));
}

void lay_champions(Call& call) {
    for (const auto& champion : call.champions)
        if (call.grid.tile_at(champion.row, champion.column) == open_ground)
            call.grid.lay_marker(champion.row, champion.column,
                                 champion.character.hidden ? hidden_character_marker : character_marker);
}

std::string champion_who_slew(Call& call) {
    std::string problem;
    auto league = league::read_league(call.folder, problem);
    if (!league || call.slot < 1) return {};
    const std::string mine = league->state.board + "." + std::to_string(call.slot) + ".";
    for (auto c = league->claims.rbegin(); c != league->claims.rend(); ++c) {
        if (c->outcome != league::Outcome::caller_slain || !c->caller_id.starts_with(mine)) continue;
        std::string title;
        league::Snapshot snapshot;
        if (league::kept_snapshot(league->state, c->realm, snapshot))
            for (const auto& champion : snapshot.characters)
                if (champion.id == c->champion_id) title = player::NameTables::title(champion.level) + " ";
        const league::MemberList list = league::current_list(league->state);
        const league::Board* board = list.board(c->realm);
        return title + door::shown_text(c->champion_name) + " of the realm of " +
               door::shown_text(board ? board->name : c->realm);
    }
    return {};
}

const league::Champion* champion_here(Call& call) {
    const auto& me = call.player();
    for (const auto& champion : call.champions)
        if (champion.row == me.map_y && champion.column == me.map_x) return &champion;
    return nullptr;
}

}  // namespace orv::world
