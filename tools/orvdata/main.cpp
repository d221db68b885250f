// orvdata: the sysop's data tool.
//   orvdata build SRC OUT       checks the world and the monsters drawn as text
//                               and writes map.dat, dun1.dat and mon.dat
//   orvdata show FILE           prints a map file, or mon.dat, as text
//   orvdata setup DIR           makes a ready door folder
//   orvdata roster FILE         prints the player file as a score bulletin

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <new>
#include <vector>

#include "player/player_record.hpp"
#include "tools/orvdata/bulletin.hpp"
#include "tools/orvdata/door_folder.hpp"
#include "tools/orvdata/map_source.hpp"
#include "tools/orvdata/monster_source.hpp"
#include "tools/orvdata/whole_files.hpp"

namespace {

using namespace orv::orvdata;

const char* const usage_text =
    "usage: orvdata build SOURCE_FOLDER OUTPUT_FOLDER\n"
    "           check world.txt, dungeon.txt and monsters.txt and write map.dat,\n"
    "           dun1.dat and mon.dat\n"
    "       orvdata show FILE\n"
    "           print a map file, or mon.dat, as text\n"
    "       orvdata setup [--force] [--data FOLDER] DOOR_FOLDER\n"
    "           make a ready door folder: the game data, a fresh Herodb, and a\n"
    "           DOOR.DEF and drop file for local play\n"
    "       orvdata roster [--ansi] HERODB\n"
    "           print the player file as a score bulletin\n";

int usage() {
    std::cerr << usage_text;
    return 2;
}

// A world or dungeon source is some 10 KB and the monsters some 2 KB; a file
// a hundred times that is some other file named by mistake.
constexpr std::size_t source_limit = 1 << 20;

enum class Read { ok, missing, too_large };

Read read_source(const std::string& path, std::string& text) {
    if (!read_start(path, source_limit + 1, text)) return Read::missing;
    if (text.size() > source_limit) {
        std::cerr << "orvdata: " << path << " is over " << source_limit / 1024
                  << " KB, far larger than any source file can be; is it the right file?\n";
        return Read::too_large;
    }
    return Read::ok;
}

int build(const std::string& source_folder, const std::string& output_folder) {
    CheckResult result;
    std::string world_text, dungeon_text;
    const std::string world_path = source_folder + "/world.txt", dungeon_path = source_folder + "/dungeon.txt";
    Read world_read = read_source(world_path, world_text);
    Read dungeon_read = world_read == Read::ok ? read_source(dungeon_path, dungeon_text) : world_read;
    if (world_read == Read::too_large || dungeon_read == Read::too_large) return 1;
    if (world_read == Read::missing || dungeon_read == Read::missing) {
        std::cerr << "orvdata: cannot read " << world_path << " and " << dungeon_path << "\n";
        return 1;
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
    std::string name = path.substr(path.find_last_of('/') + 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool monsters = name == "mon.dat";
    // Only what the game reads of the file: its tail never reaches a caller.
    std::string bytes;
    if (!read_start(path, monsters ? monster_count * monster_name_width : map_file_size, bytes)) {
        std::cerr << "orvdata: cannot read " << path << "\n";
        return 1;
    }
    std::cout << (monsters ? monster_file_text(bytes) : map_file_text(bytes));
    return 0;
}

int setup(const std::vector<std::string>& words, const std::string& program) {
    SetupRequest request;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--force") request.force = true;
        else if (words[i] == "--data" && i + 1 < words.size()) request.data_folder = words[++i];
        else if (request.folder.empty() && !words[i].starts_with("--")) request.folder = words[i];
        else return usage();
    }
    if (request.folder.empty()) return usage();
    if (request.data_folder.empty()) request.data_folder = find_data_folder(program);
    return set_up_door_folder(request);
}

int roster(const std::vector<std::string>& words) {
    bool ansi = !words.empty() && words[0] == "--ansi";
    if (words.size() != (ansi ? 2u : 1u)) return usage();
    const std::string& path = words.back();
    std::string bytes, text, problem;
    if (!read_start(path, orv::player::record_size * orv::player::roster_records, bytes)) {  // regular files only
        std::cerr << "orvdata: cannot read " << path << "\n";
        return 1;
    }
    if (!roster_bulletin(bytes, ansi, text, problem)) {
        std::cerr << "orvdata: " << path << " " << problem << "\n";
        return 1;
    }
    std::cout << text;
    return 0;
}

}  // namespace

int run(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    std::vector<std::string> words(argv + std::min(argc, 2), argv + argc);
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << usage_text;
        return 0;
    }
    if (command == "build" && argc == 4) return build(argv[2], argv[3]);
    if (command == "show" && argc == 3) return show(argv[2]);
    if (command == "setup") return setup(words, argv[0]);
    if (command == "roster") return roster(words);
    return usage();
}

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "orvdata: out of memory\n";
        return 1;
    }
}
