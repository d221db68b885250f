#include "tools/orvdata/door_folder.hpp"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <tuple>
#include <vector>

#include "door/charset.hpp"
#include "platform/error.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "rosterinit/rosterinit.hpp"
#include "combat/monster_record.hpp"
#include "tools/orvdata/map_source.hpp"
#include "world/map_view.hpp"
#include "tools/orvdata/whole_files.hpp"

#ifndef ORV_INSTALLED_DATA
#define ORV_INSTALLED_DATA "/usr/share/games/orvanth"
#endif

namespace orv::orvdata {
namespace {

const char* const data_files[] = {world::wilderness_file, world::dungeon_file, combat::monster_file};

// Only the first eight fields are read; the notes after them never are.
const char* const door_def_notes =
    "\r\n"
    "Only the eight lines above are read; these notes never are.\r\n"
    "  1 and 2: the sysop's first and last names (chat greets with the first)\r\n"
    "  3: the drop file the BBS writes for each caller\r\n"
    "  4: COM0 for local play at this keyboard; COM1 or COM2 for a caller on a line\r\n"
    "  5: the BBS name (\"Returning to\" it ends every call)\r\n"
    "  6: unused\r\n"
    "  7: minutes a caller may take over one reply before being logged off\r\n"
    "  8: minutes a caller may stay in the door\r\n";

const char* const sample_drop_file =
    "Orvanth BBS\r\nLocal\r\nSysop\r\nCOM0\r\n0 BAUD,N,8,1\r\n 0\r\nLOCAL\r\nPLAYER\r\nHere\r\n1\r\n30\r\n60\r\n";

// The DOOR.DEF of a request whose fields have been checked.
std::string door_def(const SetupRequest& request) {
    auto blank = request.sysop.find(' ');
    std::string first = request.sysop.substr(0, blank), last = request.sysop.substr(blank + 1);
    return first + "\r\n" + last + "\r\n" + request.drop_file + "\r\n" + request.port + "\r\n" + request.bbs +
           "\r\nunused\r\n" + request.idle_minutes + "\r\n" + request.time_limit + "\r\n" + door_def_notes;
}

// A field that would break the file's lines or fields: an empty one, a
// control byte, a comma (which separates fields), a leading quote or blank
// (which the reader takes apart), or more than `width` bytes.
std::string field_problem(const std::string& value, std::size_t width) {
    if (value.empty()) return "is empty";
    if (value.size() > width) return "is longer than " + std::to_string(width) + " bytes";
    for (char c : value) {
        auto code = static_cast<unsigned char>(c);
        if (code < 32 || code == 127) return "holds a control byte";
        if (c == ',') return "holds a comma, which would split the field";
    }
    if (value[0] == '"' || value[0] == ' ') return "starts with a quote or a blank";
    return {};
}

// Whole or fractional minutes that a call can use: from 1 to a day.
bool is_minutes(const std::string& value) {
    std::size_t digits = 0, points = 0;
    for (char c : value) {
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.') ++points;
        else return false;
    }
    if (digits == 0 || points > 1 || value.size() > 12) return false;
    double minutes = std::stod(value);
    return minutes >= 1 && minutes <= 1440;
}

// A word the shell reads back as it stands: quoted when it holds anything
// but letters, digits and / . _ - +.
std::string shell_word(const std::string& text) {
    if (!text.empty() &&
        text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/._-+") ==
            std::string::npos)
        return text;
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Why a request cannot be written; empty when it can.
std::string request_problem(const SetupRequest& request) {
    if (request.port != "COM0" && request.port != "COM1" && request.port != "COM2")
        return "--port " + request.port + ": the door takes COM0 (local play), COM1 or COM2";
    if (!request.charset.empty() && !door::charset_named(request.charset))
        return "--charset " + request.charset + ": the door takes cp437, utf-8 or ascii";
    auto blank = request.sysop.find(' ');
    if (blank == std::string::npos || blank == 0 || blank + 1 == request.sysop.size())
        return "--sysop \"" + request.sysop + "\": give a first and a last name, as \"FIRST LAST\"";
    for (const auto& [option, value, width] :
         {std::tuple<const char*, std::string, std::size_t>{"--sysop (first name)", request.sysop.substr(0, blank), 40},
          {"--sysop (last name)", request.sysop.substr(blank + 1), 40},
          {"--bbs", request.bbs, 40},
          {"--drop-file", request.drop_file, 255}}) {
        std::string problem = field_problem(value, width);
        if (!problem.empty()) return std::string(option) + " " + problem;
    }
    if (!is_minutes(request.idle_minutes))
        return "--idle " + request.idle_minutes + ": give the minutes of one reply, from 1 to 1440";
    if (!is_minutes(request.time_limit))
        return "--time-limit " + request.time_limit + ": give the minutes of one call, from 1 to 1440";
    return {};
}

int refuse(const std::string& message) {
    std::cerr << "orvdata: " << message << "\n";
    return 1;
}

std::string executable_folder(const std::string& program_path) {
    std::string path = platform::own_program(program_path);
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool holds_data(const std::string& folder) {
    for (const char* name : data_files)
        if (!platform::names_anything(folder + "/" + name)) return false;
    return true;
}

// What is wrong with a data file before it is copied; empty when nothing is.
std::string data_problem(const std::string& name, const std::string& bytes) {
    const std::size_t wanted =
        std::string(name) == combat::monster_file ? combat::monster_count * combat::monster_name_width : map_file_size;
    if (bytes.size() < wanted)
        return std::to_string(bytes.size()) + " bytes, where the game reads " + std::to_string(wanted);
    for (std::size_t at = 0; at < wanted; ++at) {
        auto code = static_cast<unsigned char>(bytes[at]);
        if (code < 32 || code == 127) return "byte " + std::to_string(at + 1) + " is a control byte";
    }
    return {};
}

// The door's --charset for its command line, when the sysop chose a set.
std::string charset_words(const SetupRequest& request) {
    return request.charset.empty() ? std::string() : " --charset " + shell_word(request.charset);
}

// This program's own orvdoor when it is beside it, as installed; else the
// name for the shell to find.
std::string door_program(const std::string& program_path) {
    std::string beside = executable_folder(program_path) + "/orvdoor";
    return platform::is_executable(beside) ? platform::absolute_path(beside) : "orvdoor";
}

}  // namespace

std::string find_data_folder(const std::string& program_path) {
    const std::string here = executable_folder(program_path);
    for (const std::string& folder :
         {here + "/../share/games/orvanth", here + "/data", std::string(ORV_INSTALLED_DATA)})
        if (holds_data(folder)) return folder;
    return {};
}

int set_up_door_folder(const SetupRequest& request) {
    const std::string& folder = request.folder;
    if (std::string problem = request_problem(request); !problem.empty()) return refuse(problem);
    if (request.data_folder.empty() || !holds_data(request.data_folder))
        return refuse("cannot find the game data (map.dat, dun1.dat, mon.dat); name its folder with --data");
    // The data is read and checked first: a refusal leaves no folder behind.
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* name : data_files) {
        std::string bytes, why;
        const std::string path = request.data_folder + "/" + name;
        if (!read_whole(path, bytes, &why)) return refuse("cannot read " + path + ": " + why);
        if (std::string problem = data_problem(name, bytes); !problem.empty())
            return refuse(path + " is not a data file the game can play: " + problem);
        files.emplace_back(name, std::move(bytes));
    }
    if (std::string why; !platform::make_folder(folder, request.parents, why))
        return refuse("cannot make the folder " + folder + ": " + why +
                      (request.parents ? "" : " (--parents makes missing parent folders)"));
    if (platform::names_anything(folder + "/Herodb") && !request.force)
        return refuse(folder + " already holds a Herodb with its players; add --force to start it afresh");

    files.emplace_back("DOOR.DEF", door_def(request));
    if (request.chronicle) files.emplace_back("chronicle", "");
    // Under a host the host writes the drop file for each caller.
    const bool local = request.port == "COM0";
    if (local && request.drop_file.find('/') == std::string::npos)
        files.emplace_back(request.drop_file, sample_drop_file);

    // Everything is written beside its place first and renamed in only when
    // the player file is ready too.
    std::vector<std::string> staged;
    // Named for this process, so two set-ups at once never rename each other's.
    const std::string staging = ".setup-new." + std::to_string(platform::process_number());
    auto unstage = [&] {
        for (const auto& path : staged) std::remove(path.c_str());
    };
    for (const auto& [name, bytes] : files) {
        std::string path = folder + "/" + name + staging;
        staged.push_back(path);
        std::string why;
        if (!write_whole(path, bytes, &why)) {
            unstage();
            return refuse("cannot write into " + folder + ": " + why);
        }
    }
    try {
        rosterinit::initialise_roster(folder + "/Herodb");
    } catch (const platform::DoorError& failure) {
        unstage();
        return refuse("cannot write " + platform::failure_detail(failure));
    }
    for (const auto& [name, bytes] : files) {
        std::string path = folder + "/" + name;
        if (std::rename((path + staging).c_str(), path.c_str()) != 0) {
            unstage();
            return refuse("cannot write " + path + ": " + std::strerror(errno));
        }
    }
    if (local) {
        std::cout << "orvdata: wrote map.dat, dun1.dat, mon.dat, a fresh Herodb, and a DOOR.DEF and "
                  << request.drop_file << " for\nlocal play into " << folder << "\nStart a local game there with: cd "
                  << shell_word(platform::absolute_path(folder)) << " && " << shell_word(door_program(request.program))
                  << " 1" << charset_words(request) << "\n";
    } else {
        std::cout << "orvdata: wrote map.dat, dun1.dat, mon.dat, a fresh Herodb, and a DOOR.DEF for callers on "
                  << request.port << " into " << folder << "\nGive the host this command line, with its codes for the"
                  << " node and the drop file:\n  " << shell_word(door_program(request.program)) << " --dir "
                  << shell_word(platform::absolute_path(folder)) << charset_words(request) << " NODE /D=DROP_FILE\n";
    }
    return 0;
}

}  // namespace orv::orvdata
