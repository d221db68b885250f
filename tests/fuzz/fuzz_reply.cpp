// Any bytes typed by the caller through a whole call on a small world: the
// call goes wherever they lead and ends when they run out, never in a crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/support/harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv::test;
    Harness h;
    h.folder.write("map.dat", map_with({{12, 12, '?'}, {13, 12, '^'}, {11, 12, 'W'}, {12, 13, 's'}, {12, 11, 'T'}}));
    h.folder.write("dun1.dat", map_with({}, ':'));
    auto known = character("KNOWN", "JOHN SMITH", 12, 12);
    if (size > 0 && data[0] % 2) known.slain_by = 3;
    h.write_roster({{2, known}});
    h.type(std::string(reinterpret_cast<const char*>(data), size));
    h.run();
    return 0;
}
