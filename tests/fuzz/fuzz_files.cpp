// Any bytes as DOOR.DEF and as the drop file, in the DORINFO layout or as
// DOOR32.SYS named on the command line: start-up ends in its own messages or
// a ready call, never in a crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "door/startup.hpp"
#include "tests/support/harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the drop file's layout; the rest is DOOR.DEF, a
    // record separator, and the drop file.
    bool door32 = (data[0] & 1) != 0;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto split = bytes.find('\x1e');
    orv::test::Harness h;
    h.folder.write("DOOR.DEF", bytes.substr(0, split));
    if (door32) h.arguments = {"/D=door32.sys"};
    if (split != std::string::npos) h.folder.write(door32 ? "DOOR32.SYS" : "DORINFO1.DEF", bytes.substr(split + 1));
    h.start();
    return 0;
}
