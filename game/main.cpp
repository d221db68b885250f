// orvdoor: the door a BBS starts for one caller.

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "platform/devices.hpp"
#include "player/dice.hpp"
#include "combat/call.hpp"
#include "orvanth_version.hpp"
#include "game/run_call.hpp"
#include "door/startup.hpp"

namespace {

const char* const usage_text =
    "usage: orvdoor [--dir DOOR_FOLDER] [NODE] [/C | /C=SPEED] [/D=DROP_FILE | -d DROP_FILE]\n"
    "               [--charset cp437|utf-8|ascii] [--plain]\n"
    "       orvdoor --help | --version\n"
    "Runs one call of the Orvanth door in its door folder (the current folder\n"
    "unless --dir names one), which holds DOOR.DEF, the drop file it names,\n"
    "Herodb, map.dat, dun1.dat and mon.dat.\n"
    "  --dir FOLDER   the door folder, for a host that starts doors elsewhere\n"
    "  NODE           the node number (1 when there is none)\n"
    "  /C             open the line at 19200 bit/s\n"
    "  /C=SPEED       open the line at SPEED bit/s\n"
    "  /D=DROP_FILE   the drop file, in place of the one DOOR.DEF names\n"
    "  -d DROP_FILE   the same; --drop-file DROP_FILE too. A folder names the\n"
    "                 one drop file in it, whatever its case\n"
    "  --charset SET  the caller's terminal's characters: cp437 (as the game\n"
    "                 writes them), utf-8, or ascii look-alikes\n"
    "  --plain        the map window in words and no colour, for a screen reader\n"
    "A host that writes BBSDEV.DRP names it in the BBSDEV_DRP variable.\n"
    "See orvdoor(6).\n";

// --dir FOLDER or --dir=FOLDER, anywhere on the line, taken out of it like
// /D=; the rest is the BBS's command line.
// None when --dir lacks its folder: the door would otherwise play in the
// folder it happened to start in.
std::optional<std::string> take_folder(std::vector<std::string>& arguments) {
    std::string folder = ".";
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i].starts_with("--dir=")) folder = arguments[i].substr(6);
        else if (arguments[i] == "--dir" && i + 1 < arguments.size()) folder = arguments[++i];
        else if (arguments[i] == "--dir") return std::nullopt;
        else rest.push_back(arguments[i]);
        if (folder.empty()) return std::nullopt;
    }
    arguments = std::move(rest);
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    // Only a leading --help or --version is taken: every other command line
    // is the BBS's, read as the door has always read it, but one that opens
    // with "--" is a mistyped option rather than a call to start.
    std::string first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        std::cout << usage_text;
        return 0;
    }
    if (first == "--version") {
        std::cout << "orvdoor " << orv::version << "\n";
        return 0;
    }
    std::vector<std::string> arguments(argv + 1, argv + argc);
    auto folder = take_folder(arguments);
    std::string problem = folder ? orv::door::door_option_problem(arguments) : std::string();
    if (!folder || !problem.empty()) {
        if (!problem.empty()) std::cerr << problem << "\n";
        std::cerr << usage_text;
        return 2;
    }
    orv::platform::SystemDevices devices;
    orv::platform::SystemClock clock;
    orv::player::SeededRandom dice(orv::player::call_seed(orv::platform::seconds_of_day(clock.local_now())));
    orv::combat::Call call(devices, clock, dice, *folder, std::move(arguments));
    return static_cast<int>(orv::game::run_call(call));
}
