// orvdoor: the door a BBS starts for one caller.

#include <iostream>
#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "platform/devices.hpp"
#include "player/dice.hpp"
#include "combat/call.hpp"
#include "game/run_call.hpp"

namespace {

// Only a leading --help is taken; every other command line is the BBS's.
bool asks_for_help(int argc, char** argv) {
    if (argc < 2) return false;
    std::string first = argv[1];
    return first == "--help" || first == "-h";
}

}  // namespace

int main(int argc, char** argv) {
    if (asks_for_help(argc, argv)) {
        std::cout << "usage: orvdoor [NODE] [/C | /C=SPEED]\n"
                     "Runs one call of the Orvanth door in the current folder, which holds\n"
                     "DOOR.DEF, the drop file it names, Herodb, map.dat, dun1.dat and mon.dat.\n"
                     "See orvdoor(6).\n";
        return 0;
    }
    orv::platform::SystemDevices devices;
    orv::platform::SystemClock clock;
    orv::player::SeededRandom dice(orv::player::call_seed(orv::platform::seconds_of_day(clock.local_now())));
    std::vector<std::string> arguments(argv + 1, argv + argc);
    orv::combat::Call call(devices, clock, dice, ".", std::move(arguments));
    return static_cast<int>(orv::game::run_call(call));
}
