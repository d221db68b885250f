#include "tools/orvdata/league_champions.hpp"

#include <iostream>
#include <sstream>

#include "league/champions.hpp"
#include "league/league_files.hpp"
#include "world/map_grid.hpp"
#include "world/map_view.hpp"
#include "world/tiles.hpp"
#include "tools/orvdata/league_files.hpp"
#include "tools/orvdata/tool_clock.hpp"
#include "tools/orvdata/whole_files.hpp"

namespace orv::orvdata {

int league_champions(const std::string& door_folder, const std::string& date_given) {
    const std::string date = date_given.empty() ? local_date_text() : date_given;
    if (!league::is_date(date)) {
        std::cerr << "orvdata: a date is mm-dd-yyyy, as the door keeps it: " << date << "\n";
        return 1;
    }
    std::string problem;
    auto league = league::read_league(door_folder, problem);
    if (!league) {
        std::cerr << "orvdata: "
                  << (problem.empty() ? door_folder + "/league is missing: this door folder is in no league" : problem)
                  << "\n";
        return 1;
    }
    const std::string map_path = door_folder + "/" + world::wilderness_file;
    std::string map, why;
    const auto cells = static_cast<std::size_t>(world::map_size * world::map_size);
    if (!read_start(map_path, cells, map, &why)) {
        std::cerr << "orvdata: cannot read " << map_path << ": " << why << "\n";
        return 1;
    }
    auto blank = [&](int row, int column) {
        std::size_t at = static_cast<std::size_t>(row - 1) * world::map_size + static_cast<std::size_t>(column - 1);
        return at < map.size() && map[at] == world::open_ground;
    };
    auto champions = league::champions_of_day(league->state, date, blank, league::met_on(league->claims, date));
    std::ostringstream out;
    out << "champions of other realms on " << date << ": " << champions.size() << "\n";
    for (const auto& c : champions)
        out << "X " << c.column << " Y " << c.row << ": " << c.character.name << " (" << c.character.id << ") of "
            << c.realm_code << " " << c.realm_name << (c.character.fights ? ", fights" : ", flees") << "\n";
    std::cout << terminal_lines(out.str());
    return 0;
}

}  // namespace orv::orvdata
