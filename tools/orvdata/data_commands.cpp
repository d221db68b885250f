#include "tools/orvdata/data_commands.hpp"

#include <cctype>
#include <iostream>
#include <utility>
#include <vector>

#include "combat/monster_record.hpp"
#include "platform/folders.hpp"
#include "player/player_record.hpp"
#include "tools/orvdata/bulletin.hpp"
#include "tools/orvdata/map_source.hpp"
#include "tools/orvdata/monster_source.hpp"
#include "tools/orvdata/whole_files.hpp"
#include "world/map_view.hpp"

namespace orv::orvdata {
namespace {

// A world or dungeon source is some 10 KB and the monsters some 2 KB; a file
// a hundred times that is some other file named by mistake.
constexpr std::size_t source_limit = 1 << 20;

enum class Read { ok, missing, too_large };

Read read_source(const std::string& path, std::string& text, std::string* why = nullptr) {
    if (!read_start(path, source_limit + 1, text, why)) return Read::missing;
    if (text.size() > source_limit) {
        std::cerr << "orvdata: " << path << " is over " << source_limit / 1024
                  << " KB, far larger than any source file can be; is it the right file?\n";
        return Read::too_large;
    }
    return Read::ok;
}

}  // namespace

int build(const std::string& source_folder, const std::string& output_folder) {
    CheckResult result;
    std::string world_text, dungeon_text;
    const std::string world_path = source_folder + "/world.txt", dungeon_path = source_folder + "/dungeon.txt";
    std::string why;
    for (auto [path, text] : {std::pair{&world_path, &world_text}, std::pair{&dungeon_path, &dungeon_text}}) {
        Read read = read_source(*path, *text, &why);
        if (read == Read::too_large) return 1;
        if (read == Read::missing) {
            std::cerr << "orvdata: cannot read " << *path << ": " << why << "\n";
            return 1;
        }
    }
    MapSource world = read_map_source(world_path, world_text, result);
    MapSource dungeon = read_map_source(dungeon_path, dungeon_text, result);
    if (!result.failed) check_world(world, dungeon, result);
    // The monsters are optional: a folder with only a new world keeps the
    // mon.dat the sysop already has.
    const std::string monsters_path = source_folder + "/monsters.txt";
    std::string monsters_text;
    Read monsters_read = read_source(monsters_path, monsters_text);
    if (monsters_read == Read::too_large) return 1;
    bool with_monsters = monsters_read == Read::ok;
    std::vector<std::string> monsters;
    if (with_monsters) monsters = read_monster_source(monsters_path, monsters_text, result);
    for (const auto& warning : result.warnings) std::cerr << "warning: " << warning.text() << "\n";
    for (const auto& error : result.errors) std::cerr << "error: " << error.text() << "\n";
    for (const auto& line : result.not_kept()) std::cerr << line << "\n";
    if (result.failed) return 1;
    std::string made_why;
    orv::platform::make_folder(output_folder, false, made_why);  // a failure shows in the writes below
    if (!write_whole(output_folder + "/map.dat", map_file_bytes(world), &why) ||
        !write_whole(output_folder + "/dun1.dat", map_file_bytes(dungeon), &why) ||
        (with_monsters && !write_whole(output_folder + "/mon.dat", monster_file_bytes(monsters), &why))) {
        std::cerr << "orvdata: cannot write the data files into " << output_folder << ": " << why << "\n";
        return 1;
    }
    return 0;
}

int show(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool monsters = name == orv::combat::monster_file;
    if (!monsters && name != orv::world::wilderness_file && name != orv::world::dungeon_file) {
        std::cerr << "orvdata: " << path << " is not a data file orvdata shows (map.dat, dun1.dat or mon.dat)\n";
        return 1;
    }
    // Only what the game reads of the file: its tail never reaches a caller.
    std::string bytes, why;
    if (!read_start(path, monsters ? monster_count * monster_name_width : map_file_size, bytes, &why)) {
        std::cerr << "orvdata: cannot read " << path << ": " << why << "\n";
        return 1;
    }
    if (bytes.empty()) {
        std::cerr << "orvdata: " << path << " is empty\n";
        return 1;
    }
    std::cout << (monsters ? monster_file_text(bytes) : map_file_text(bytes));
    return 0;
}

int roster(const std::string& path, bool ansi, bool html) {
    std::string bytes, text, problem, why;
    if (!read_start(path, orv::player::record_size * orv::player::roster_records, bytes, &why)) {  // regular files only
        std::cerr << "orvdata: cannot read " << path << ": " << why << "\n";
        return 1;
    }
    if (!(html ? roster_page(bytes, text, problem) : roster_bulletin(bytes, ansi, text, problem))) {
        std::cerr << "orvdata: " << path << " " << problem << "\n";
        return 1;
    }
    std::cout << text;
    return 0;
}

}  // namespace orv::orvdata
