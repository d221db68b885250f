#include "tools/orvdata/door_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <vector>

#include "platform/error.hpp"
#include "rosterinit/rosterinit.hpp"
#include "tools/orvdata/whole_files.hpp"

#ifndef ORV_INSTALLED_DATA
#define ORV_INSTALLED_DATA "/usr/share/games/orvanth"
#endif

namespace orv::orvdata {
namespace {

const char* const data_files[] = {"map.dat", "dun1.dat", "mon.dat"};

// Only the first eight fields are read; the notes after them never are.
const char* const sample_door_def =
    "Local\r\n"
    "Sysop\r\n"
    "DORINFO1.DEF\r\n"
    "COM0\r\n"
    "Orvanth BBS\r\n"
    "unused\r\n"
    "5\r\n"
    "60\r\n"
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

bool is_folder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

int refuse(const std::string& message) {
    std::cerr << "orvdata: " << message << "\n";
    return 1;
}

std::string executable_folder(const std::string& program_path) {
    char buffer[4096];
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path = length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : program_path;
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool holds_data(const std::string& folder) {
    for (const char* name : data_files)
        if (!exists(folder + "/" + name)) return false;
    return true;
}

}  // namespace

std::string find_data_folder(const std::string& program_path) {
    const std::string here = executable_folder(program_path);
    for (const std::string& folder : {here + "/../share/games/orvanth", here + "/data", std::string(ORV_INSTALLED_DATA)})
        if (holds_data(folder)) return folder;
    return {};
}

int set_up_door_folder(const SetupRequest& request) {
    const std::string& folder = request.folder;
    if (request.data_folder.empty() || !holds_data(request.data_folder))
        return refuse("cannot find the game data (map.dat, dun1.dat, mon.dat); name its folder with --data");
    if (!is_folder(folder) && ::mkdir(folder.c_str(), 0755) != 0)
        return refuse("cannot make the folder " + folder + ": " + std::strerror(errno));
    if (exists(folder + "/Herodb") && !request.force)
        return refuse(folder + " already holds a Herodb with its players; add --force to start it afresh");

    std::vector<std::pair<std::string, std::string>> files;
    for (const char* name : data_files) {
        std::string bytes;
        if (!read_whole(request.data_folder + "/" + name, bytes))
            return refuse("cannot read " + request.data_folder + "/" + name);
        files.emplace_back(name, std::move(bytes));
    }
    files.emplace_back("DOOR.DEF", sample_door_def);
    files.emplace_back("DORINFO1.DEF", sample_drop_file);

    // Everything is written beside its place first and renamed in only when
    // the player file is ready too.
    std::vector<std::string> staged;
    auto unstage = [&] {
        for (const auto& path : staged) std::remove(path.c_str());
    };
    for (const auto& [name, bytes] : files) {
        std::string path = folder + "/" + name + ".setup-new";
        staged.push_back(path);
        if (!write_whole(path, bytes)) {
            unstage();
            return refuse("cannot write into " + folder + ": " + std::strerror(errno ? errno : EIO));
        }
    }
    try {
        rosterinit::initialise_roster(folder + "/Herodb");
    } catch (const platform::DoorError& failure) {
        unstage();
        return refuse("cannot write " + folder + "/Herodb (error " + std::to_string(failure.number) + ")");
    }
    for (const auto& [name, bytes] : files) {
        std::string path = folder + "/" + name;
        if (std::rename((path + ".setup-new").c_str(), path.c_str()) != 0) {
            unstage();
            return refuse("cannot write " + path + ": " + std::strerror(errno));
        }
    }
    std::cout << "orvdata: wrote map.dat, dun1.dat, mon.dat, a fresh Herodb, and a DOOR.DEF and DORINFO1.DEF for\n"
                 "local play into "
              << folder << "\nStart a local game there with: cd " << folder << " && orvdoor 1\n";
    return 0;
}

}  // namespace orv::orvdata
