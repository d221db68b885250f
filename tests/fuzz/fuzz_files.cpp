// Any bytes as DOOR.DEF and as the drop file: start-up ends in its own
// messages or a ready call, never in a crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "door/startup.hpp"
#include "tests/support/harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    auto split = bytes.find('\x1e');
    orv::test::Harness h;
    h.folder.write("DOOR.DEF", bytes.substr(0, split));
    if (split != std::string::npos) h.folder.write("DORINFO1.DEF", bytes.substr(split + 1));
    h.start();
    return 0;
}
