// orvdoor: the door a BBS starts for one caller.

#include <string>
#include <vector>

#include "door/call_clock.hpp"
#include "platform/clock.hpp"
#include "platform/devices.hpp"
#include "player/dice.hpp"
#include "combat/call.hpp"
#include "game/run_call.hpp"

int main(int argc, char** argv) {
    orv::platform::SystemDevices devices;
    orv::platform::SystemClock clock;
    auto now = clock.local_now();
    orv::player::SeededRandom dice(orv::player::call_seed(now.hour * 3600.0 + now.minute * 60.0 + now.second));
    std::vector<std::string> arguments(argv + 1, argv + argc);
    orv::combat::Call call(devices, clock, dice, ".", std::move(arguments));
    return static_cast<int>(orv::game::run_call(call));
}
