// orvdata: the sysop's data tool. "orvdata build SRC OUT" checks the world
// and the monsters drawn as text and writes map.dat, dun1.dat and mon.dat;
// "orvdata show FILE" prints a map file, or mon.dat, as text.

#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/orvdata/map_source.hpp"
#include "tools/orvdata/monster_source.hpp"

namespace {

int usage() {
    std::cerr << "usage: orvdata build SOURCE_FOLDER OUTPUT_FOLDER\n"
                 "       orvdata show MAP_FILE|mon.dat\n";
    return 2;
}

bool read_whole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out = bytes.str();
    return true;
}

bool write_whole(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out.flush());
}

int build(const std::string& source_folder, const std::string& output_folder) {
    using namespace orv::orvdata;
    CheckResult result;
    std::string world_text, dungeon_text;
    const std::string world_path = source_folder + "/world.txt", dungeon_path = source_folder + "/dungeon.txt";
    if (!read_whole(world_path, world_text) || !read_whole(dungeon_path, dungeon_text)) {
        std::cerr << "orvdata: cannot read " << world_path << " and " << dungeon_path << "\n";
        return 1;
    }
    MapSource world = read_map_source(world_path, world_text, result);
    MapSource dungeon = read_map_source(dungeon_path, dungeon_text, result);
    if (result.errors.empty()) check_world(world, dungeon, result);
    // The monsters are optional: a folder with only a new world keeps the
    // mon.dat the sysop already has.
    const std::string monsters_path = source_folder + "/monsters.txt";
    std::string monsters_text;
    bool with_monsters = read_whole(monsters_path, monsters_text);
    std::vector<std::string> monsters;
    if (with_monsters) monsters = read_monster_source(monsters_path, monsters_text, result);
    for (const auto& warning : result.warnings) std::cerr << "warning: " << warning.text() << "\n";
    for (const auto& error : result.errors) std::cerr << "error: " << error.text() << "\n";
    if (!result.errors.empty()) return 1;
    ::mkdir(output_folder.c_str(), 0755);
    if (!write_whole(output_folder + "/map.dat", map_file_bytes(world)) ||
        !write_whole(output_folder + "/dun1.dat", map_file_bytes(dungeon)) ||
        (with_monsters && !write_whole(output_folder + "/mon.dat", monster_file_bytes(monsters)))) {
        std::cerr << "orvdata: cannot write the data files into " << output_folder << "\n";
        return 1;
    }
    return 0;
}

int show(const std::string& path) {
    std::string bytes;
    if (!read_whole(path, bytes)) {
        std::cerr << "orvdata: cannot read " << path << "\n";
        return 1;
    }
    std::string name = path.substr(path.find_last_of('/') + 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::cout << (name == "mon.dat" ? orv::orvdata::monster_file_text(bytes) : orv::orvdata::map_file_text(bytes));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "build" && argc == 4) return build(argv[2], argv[3]);
    if (command == "show" && argc == 3) return show(argv[2]);
    return usage();
}
