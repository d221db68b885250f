// Any bytes as Herodb and map.dat, then any typed bytes, through a whole call:
// the caller's own record (slot 1, found by its owner name) and everyone
// else's hold whatever the input says. The call ends in its own messages,
// never in a crash, a hang or a player file that no longer decodes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "player/player_record.hpp"
#include "player/roster.hpp"
#include "tests/support/harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    auto first = bytes.find('\x1e');
    auto second = first == std::string::npos ? std::string::npos : bytes.find('\x1e', first + 1);
    std::string roster = bytes.substr(0, first);
    std::string map = first == std::string::npos ? std::string() : bytes.substr(first + 1, second - first - 1);
    std::string typed = second == std::string::npos ? "n\r" : bytes.substr(second + 1);

    test::Harness h;
    if (roster.size() < 1800) roster.resize(1800, ' ');
    roster.replace(40, 40, player::fitted("JOHN SMITH", 40));  // the caller owns slot 1
    h.folder.write("Herodb", roster);
    h.folder.write("map.dat", map);
    h.folder.write("dun1.dat", map);
    h.folder.write("mon.dat", std::string(2000, 'M'));
    h.type(typed);
    h.run();
    // Whatever happened, the file still holds ten records that decode.
    auto after = h.folder.read("Herodb");
    if (after.size() < 1800) __builtin_trap();
    player::read_roster_file(h.folder.file("Herodb"));
    return 0;
}
