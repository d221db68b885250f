#pragma once
// Checking a world drawn as text and turning it into map files.

#include <string>
#include <vector>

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

struct CheckResult {
    std::vector<Problem> errors, warnings;
};

// Splits a text source into rows and checks its shape and bytes.
MapSource read_map_source(const std::string& file, const std::string& text, CheckResult& result);

// The checks across the two levels: dungeon entrances and exits, open start area.
void check_world(const MapSource& world, const MapSource& dungeon, CheckResult& result);

// The 10,000 bytes of a map file.
std::string map_file_bytes(const MapSource& source);

// A map file shown as 100 lines of text.
std::string map_file_text(const std::string& bytes);

bool impassable(char tile);

}  // namespace orv::orvdata
