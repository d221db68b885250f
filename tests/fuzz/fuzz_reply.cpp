// Any bytes typed by the caller through a whole call on a small world with a
// place of every kind, finds, monsters and a noble: the call goes wherever
// they lead and ends when they run out, never in a crash; half the inputs
// also pass through the telnet filter of a socket line.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/support/harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv::test;
    Harness h;
    // clang-format off
    h.folder.write("map.dat", map_with({{12, 12, '?'}, {13, 12, '^'}, {11, 12, 'W'}, {12, 13, 's'}, {12, 11, 'T'},
                                        {11, 11, 'H'}, {11, 13, 'C'}, {13, 11, '$'}, {13, 13, 'D'}, {10, 12, 'B'},
                                        {14, 12, 'M'}, {12, 14, 'm'}, {10, 10, 't'}, {14, 14, 'p'}, {12, 10, '@'}}));
    // clang-format on
    h.folder.write("dun1.dat", map_with({{13, 13, 'e'}, {13, 14, 'd'}, {12, 13, ' '}, {14, 13, 'M'}}, ':'));
    std::string monsters;
    for (int n = 0; n < 95; ++n) monsters += n % 7 ? "Gnasher\x01          " : "  Twenty bytes long!";
    h.folder.write("mon.dat", monsters);
    auto known = character("KNOWN", "JOHN SMITH", 12, 12);
    known.home_y = known.home_x = 12;
    known.gold = 400;
    known.spell_points = 10;
    known.experience = 900;
    if (size > 0 && data[0] % 2) known.slain_by = 3;
    auto noble = character("NOBLE\x07", "JANE DOE", 11, 10);
    noble.fight_flee = size > 1 ? data[1] % 2 : 1;
    noble.gold = -5;
    noble.level = 40;
    h.write_roster({{2, known}, {3, noble}});
    h.devices.telnet = size > 0 && (data[0] & 2);  // the same bytes through the telnet filter
    h.type(std::string(reinterpret_cast<const char*>(data), size));
    h.run();
    return 0;
}
