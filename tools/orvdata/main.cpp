// orvdata: the sysop's data tool.
//   orvdata build SRC OUT       checks the world and the monsters drawn as text
//                               and writes map.dat, dun1.dat and mon.dat
//   orvdata show FILE           prints a map file, or mon.dat, as text
//   orvdata setup DIR           makes a ready door folder
//   orvdata roster FILE         prints the player file as a score bulletin
//   orvdata league ...          the league of realms

#include <algorithm>
#include <cctype>
#include <iostream>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "orvanth_version.hpp"
#include "platform/folders.hpp"
#include "platform/ownership.hpp"
#include "player/player_record.hpp"
#include "tools/orvdata/bulletin.hpp"
#include "tools/orvdata/command_words.hpp"
#include "tools/orvdata/league_commands.hpp"
#include "tools/orvdata/door_folder.hpp"
#include "tools/orvdata/map_source.hpp"
#include "tools/orvdata/monster_source.hpp"
#include "tools/orvdata/roster_care.hpp"
#include "tools/orvdata/whole_files.hpp"
#include "world/map_view.hpp"

namespace {

using namespace orv::orvdata;

const char* const usage_text =
    "usage: orvdata build SOURCE_FOLDER OUTPUT_FOLDER\n"
    "           check world.txt, dungeon.txt and monsters.txt and write map.dat,\n"
    "           dun1.dat and mon.dat\n"
    "       orvdata show FILE\n"
    "           print a map file, or mon.dat, as text\n"
    "       orvdata setup [--force] [--parents] [--data FOLDER] [--port COM0|COM1|COM2]\n"
    "                     [--sysop \"FIRST LAST\"] [--bbs NAME] [--drop-file PATH]\n"
    "                     [--idle MINUTES] [--time-limit MINUTES] [--charset SET] DOOR_FOLDER\n"
    "           make a ready door folder: the game data, a fresh Herodb and a\n"
    "           DOOR.DEF; COM0 (the default) is local play, with a drop file\n"
    "       orvdata roster [--ansi | --html] HERODB\n"
    "           print the player file as a score bulletin, or a web page\n"
    "       orvdata remove HERODB NAME|SLOT\n"
    "           free one character's slot (not while it is played)\n"
    "       orvdata prune HERODB --idle DAYS [--dry-run]\n"
    "           free every character whose last entry is more than DAYS ago\n"
    "       orvdata restore HERODB BACKUP\n"
    "           put a backup copy of the player file in its place (no one playing)\n"
    "       orvdata league COMMAND DOOR_FOLDER ...\n"
    "           the league of realms: keygen, new, admit, retire, season, join,\n"
    "           link, run, hall, status, champions (orvdata league --help)\n"
    "       orvdata --help | --version\n";

int usage() {
    std::cerr << usage_text;
    return 2;
}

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

int setup(int argc, char** argv, const std::string& program) {
    static const option options[] = {{"force", no_argument, nullptr, 'f'},
                                     {"parents", no_argument, nullptr, 'P'},
                                     {"data", required_argument, nullptr, 'd'},
                                     {"port", required_argument, nullptr, 'p'},
                                     {"sysop", required_argument, nullptr, 's'},
                                     {"bbs", required_argument, nullptr, 'b'},
                                     {"drop-file", required_argument, nullptr, 'D'},
                                     {"idle", required_argument, nullptr, 'i'},
                                     {"time-limit", required_argument, nullptr, 't'},
                                     {"charset", required_argument, nullptr, 'c'},
                                     {nullptr, 0, nullptr, 0}};
    auto parsed = parse(argc, argv, options);
    if (!parsed || parsed->words.size() != 1) return usage();
    SetupRequest request;
    request.folder = parsed->words[0];
    for (const auto& [code, value] : parsed->options) {
        switch (code) {
        case 'f': request.force = true; break;
        case 'P': request.parents = true; break;
        case 'd': request.data_folder = value; break;
        case 'p':
            request.port = value;
            for (char& c : request.port) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            break;
        case 's': request.sysop = value; break;
        case 'b': request.bbs = value; break;
        case 'D': request.drop_file = value; break;
        case 'i': request.idle_minutes = value; break;
        case 't': request.time_limit = value; break;
        case 'c': request.charset = value; break;
        }
    }
    if (request.data_folder.empty()) request.data_folder = find_data_folder(program);
    request.program = program;
    return set_up_door_folder(request);
}

int roster(int argc, char** argv) {
    static const option options[] = {
        {"ansi", no_argument, nullptr, 'a'}, {"html", no_argument, nullptr, 'h'}, {nullptr, 0, nullptr, 0}};
    auto parsed = parse(argc, argv, options);
    if (!parsed || parsed->words.size() != 1 || parsed->options.size() > 1) return usage();
    const bool ansi = !parsed->options.empty() && parsed->options[0].first == 'a';
    const bool html = !parsed->options.empty() && parsed->options[0].first == 'h';
    const std::string& path = parsed->words[0];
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

}  // namespace

// A command without options: exactly `count` words after it.
std::optional<std::vector<std::string>> words_of(int argc, char** argv, std::size_t count) {
    static const option none[] = {{nullptr, 0, nullptr, 0}};
    auto parsed = parse(argc, argv, none);
    if (!parsed || parsed->words.size() != count) return std::nullopt;
    return parsed->words;
}

// The same command as the packaged board's own user, for a sysop whose
// command would take the board's files from their owner.
std::string as_the_service(int argc, char** argv) {
    std::string line = "orvdata-as-service";
    for (int n = 1; n < argc; ++n) {
        std::string word = argv[n];
        bool plain = !word.empty() && word.find_first_not_of(
                                          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789-_./=:@%+,") == std::string::npos;
        // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on a
        // literal added to a temporary string in an optimised build.
        line += ' ';
        if (!plain) line += '\'';
        line += word;
        if (!plain) line += '\'';
    }
    line += ", on the packaged board";
    return line;
}

int run(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    orv::platform::refuse_to_change_owners(as_the_service(argc, argv));
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << usage_text;
        return 0;
    }
    if (command == "--version") {
        std::cout << "orvdata " << orv::version << "\n";
        return 0;
    }
    // The command's own words, with the command's name in the place of argv[0].
    int sub_argc = argc - 1;
    char** sub_argv = argv + 1;
    if (command == "build") {
        auto words = words_of(sub_argc, sub_argv, 2);
        return words ? build((*words)[0], (*words)[1]) : usage();
    }
    if (command == "show") {
        auto words = words_of(sub_argc, sub_argv, 1);
        return words ? show((*words)[0]) : usage();
    }
    if (command == "setup") return setup(sub_argc, sub_argv, argv[0]);
    if (command == "league") return league_command(sub_argc, sub_argv);
    if (command == "roster") return roster(sub_argc, sub_argv);
    if (command == "remove") {
        auto words = words_of(sub_argc, sub_argv, 2);
        return words ? remove_character((*words)[0], (*words)[1]) : usage();
    }
    if (command == "restore") {
        auto words = words_of(sub_argc, sub_argv, 2);
        return words ? restore_roster((*words)[0], (*words)[1]) : usage();
    }
    if (command == "prune") {
        static const option options[] = {{"idle", required_argument, nullptr, 'i'},
                                         {"dry-run", no_argument, nullptr, 'n'},
                                         {nullptr, 0, nullptr, 0}};
        auto parsed = parse(sub_argc, sub_argv, options);
        if (!parsed || parsed->words.size() != 1) return usage();
        std::string days;
        bool dry_run = false;
        for (const auto& [code, value] : parsed->options) {
            if (code == 'i') days = value;
            if (code == 'n') dry_run = true;
        }
        if (days.empty()) return usage();
        return prune_characters(parsed->words[0], days, dry_run);
    }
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
