// orvdoor: the door a BBS starts for one caller.

#include <iostream>
#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "platform/devices.hpp"
#include "player/dice.hpp"
#include "combat/call.hpp"
#include "orvanth_version.hpp"
#include "game/run_call.hpp"

namespace {

const char* const usage_text =
    "usage: orvdoor [NODE] [/C | /C=SPEED] [/D=DROP_FILE | -d DROP_FILE]\n"
    "       orvdoor --help | --version\n"
    "Runs one call of the Orvanth door in the current folder, which holds\n"
    "DOOR.DEF, the drop file it names, Herodb, map.dat, dun1.dat and mon.dat.\n"
    "  NODE           the node number (1 when there is none)\n"
    "  /C             open the line at 19200 bit/s\n"
    "  /C=SPEED       open the line at SPEED bit/s\n"
    "  /D=DROP_FILE   the drop file, in place of the one DOOR.DEF names\n"
    "  -d DROP_FILE   the same\n"
    "See orvdoor(6).\n";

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
    if (first.starts_with("--")) {
        std::cerr << usage_text;
        return 2;
    }
    orv::platform::SystemDevices devices;
    orv::platform::SystemClock clock;
    orv::player::SeededRandom dice(orv::player::call_seed(orv::platform::seconds_of_day(clock.local_now())));
    std::vector<std::string> arguments(argv + 1, argv + argc);
    orv::combat::Call call(devices, clock, dice, ".", std::move(arguments));
    return static_cast<int>(orv::game::run_call(call));
}
