// Any bytes as the data tool's inputs: the world, the dungeon and the monster
// names as text, a map file and mon.dat to show, and a player file for the
// bulletin. Each ends in its own problems or its output, never in a crash.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/orvdata/bulletin.hpp"
#include "tools/orvdata/map_source.hpp"
#include "tools/orvdata/monster_source.hpp"

using namespace orv::orvdata;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        auto end = bytes.find('\x1e', start);
        parts.push_back(bytes.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    parts.resize(std::max<std::size_t>(parts.size(), 3));

    CheckResult result;
    auto world = read_map_source("world.txt", parts[0], result);
    auto dungeon = read_map_source("dungeon.txt", parts[1], result);
    if (result.errors.empty()) {
        check_world(world, dungeon, result);
        map_file_text(map_file_bytes(world));
    }
    auto names = read_monster_source("monsters.txt", parts[2], result);
    if (result.errors.empty()) monster_file_text(monster_file_bytes(names));
    for (const auto& problem : result.errors) problem.text();

    map_file_text(bytes);
    monster_file_text(bytes);
    std::string out, problem;
    roster_bulletin(bytes, false, out, problem);
    roster_bulletin(bytes, true, out, problem);
    return 0;
}
