// Any bytes as DOOR.DEF and as the drop file, in each layout the door reads
// (DORINFOx.DEF named by DOOR.DEF, DOOR32.SYS, DOOR.SYS and CHAIN.TXT named
// on the command line, BBSDEV.DRP named by its variable): start-up ends in
// its own messages or a ready call, never in a crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "door/startup.hpp"
#include "tests/support/harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the drop file's layout; the rest is DOOR.DEF, a
    // record separator, and the drop file.
    static const char* const named[] = {"DORINFO1.DEF", "DOOR32.SYS", "DOOR.SYS", "CHAIN.TXT", "BBSDEV.DRP"};
    const std::string file = named[data[0] % 5];
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto split = bytes.find('\x1e');
    orv::test::Harness h;
    h.folder.write("DOOR.DEF", bytes.substr(0, split));
    if (file == "BBSDEV.DRP") h.devices.variables["BBSDEV_DRP"] = h.folder.file(file);
    else if (file != "DORINFO1.DEF") h.arguments = {"/D=" + file};
    if (split != std::string::npos) h.folder.write(file, bytes.substr(split + 1));
    h.start();
    return 0;
}
