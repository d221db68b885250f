#pragma once
// Checking a world drawn as text and turning it into map files.

#include <map>
#include <string>
#include <vector>

#include "world/map_grid.hpp"

namespace orv::orvdata {

struct Problem {
    std::string file;
    int line = 0, column = 0;  // 0 when the problem is the whole file
    std::string message;
    std::string text() const;
};

struct MapSource {
    std::string file;
    std::vector<std::string> rows;  // 100 rows of 100 codes once checked
};

// The problems found in the sources. At most `kept_per_file` of one file
// are kept; the rest are only counted, so a file of rubbish costs no more
// than a file with a few slips.
struct CheckResult {
    static constexpr int kept_per_file = 20;
    std::vector<Problem> errors, warnings;
    std::map<std::string, int> found;  // every problem of each file, kept or not
    bool failed = false;               // an error, kept or not

    void add_error(Problem problem);
    void add_warning(Problem problem);
    // One line for each file with problems beyond those kept.
    std::vector<std::string> not_kept() const;
};

// Splits a text source into rows and checks its shape and bytes.
MapSource read_map_source(const std::string& file, const std::string& text, CheckResult& result);

// The checks across the two levels: dungeon entrances and exits, open start area.
void check_world(const MapSource& world, const MapSource& dungeon, CheckResult& result);

inline constexpr std::size_t map_file_size = static_cast<std::size_t>(world::map_size) * world::map_size;

// The 10,000 bytes of a map file.
std::string map_file_bytes(const MapSource& source);

// A map file shown as 100 lines of text.
std::string map_file_text(const std::string& bytes);

bool impassable(char tile);

}  // namespace orv::orvdata
