/*
 * Turns a level drawn as text into map bytes, and map bytes back into text, gathering problems on
 * the way. read_map_source splits and checks one file by itself; check_world then compares two
 * levels already read, cell by cell; map_file_bytes joins the rows. The checks write into a
 * CheckResult rather than stop at the first problem. Rows are kept even when they are wrong, so
 * the failed flag must be looked at before the bytes are used.
 */
#include "tools/orvdata/map_source.hpp"

#include "player/player_record.hpp"
#include "world/map_grid.hpp"
#include "world/tiles.hpp"

#include <string_view>

namespace orv::orvdata {
namespace {

constexpr int size = world::map_size;
constexpr int start_first = player::start_area_first, start_last = player::start_area_last;

}  // namespace

// found counts a file's errors and warnings together, so 20 warnings leave no room for a later
// error. failed is set before the limit is applied, so such an error still counts.
void CheckResult::add_error(Problem problem) {
    failed = true;
    if (++found[problem.file] <= kept_per_file) errors.push_back(std::move(problem));
}

void CheckResult::add_warning(Problem problem) {
    if (++found[problem.file] <= kept_per_file) warnings.push_back(std::move(problem));
}

// With 25 problems found in a file, 20 were kept and the line says 5 more.
std::vector<std::string> CheckResult::not_kept() const {
    std::vector<std::string> lines;
    for (const auto& [file, count] : found)
        if (count > kept_per_file)
            lines.push_back(file + ": " + std::to_string(count - kept_per_file) + " more problems not shown");
    return lines;
}

std::string Problem::text() const {
    std::string where = file;
    for (int part : {line, column}) {
        if (part <= 0) continue;
        where += ':';
        where += std::to_string(part);
    }
    return where + ": " + message;
}

bool impassable(char tile) { return world::blocks(tile); }

MapSource read_map_source(const std::string& file, const std::string& text, CheckResult& result) {
    MapSource source{file, {}};
    int lines = 0;
    // A newline ends a row, so one at the end of the text adds no empty row; an empty text gives 0
    // lines.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        std::string_view row =
            std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        int line = ++lines;
        for (std::size_t k = 0; k < row.size(); ++k) {
            // Unsigned, so that bytes from 128 up do not turn negative and are reported by their
            // true number.
            auto c = static_cast<unsigned char>(row[k]);
            int column = static_cast<int>(k + 1);
            if (c < 32 || c >= 127) {
                result.add_error(
                    {file, line, column, "byte " + std::to_string(c) + " would not show on a caller's screen"});
            } else if (!world::tile_for(static_cast<char>(c))) {
                result.add_warning(
                    {file, line, column,
                     std::string("code '") + static_cast<char>(c) + "' is not in the tile alphabet; it is impassable"});
            }
        }
        if (row.size() != size)
            result.add_error({file, line, 0, "has " + std::to_string(row.size()) + " codes, not 100"});
        // Rows past the hundredth are only counted: the file is refused anyway.
        if (line <= size) source.rows.emplace_back(row);
    }
    if (lines != size) result.add_error({file, 0, 0, "has " + std::to_string(lines) + " lines, not 100"});
    return source;
}

void check_world(const MapSource& world, const MapSource& dungeon, CheckResult& result) {
    // Takes y and x counted from 1. Rows may be missing or short after failed checks, so a cell
    // outside them gives a zero byte instead of a read past the end.
    auto cell = [](const MapSource& source, int y, int x) -> char {
        if (y > static_cast<int>(source.rows.size())) return '\0';
        const std::string& row = source.rows[static_cast<std::size_t>(y - 1)];
        return x <= static_cast<int>(row.size()) ? row[static_cast<std::size_t>(x - 1)] : '\0';
    };
    // The way down and the way up, as the tile table names their places.
    auto code_of = [](world::PlaceKind place) {
        for (const auto& tile : world::tiles)
            if (tile.place == place) return tile.code;
        return '\0';
    };
    const char down = code_of(world::PlaceKind::dungeon), up = code_of(world::PlaceKind::exit);
    for (int y = 1; y <= size; ++y) {
        for (int x = 1; x <= size; ++x) {
            char above = cell(world, y, x), below = cell(dungeon, y, x);
            // The two tests cannot both report one cell: the first needs below to differ from up,
            // the second needs them equal.
            if (above == down && below != up)
                result.add_error({world.file, y, x,
                                  "Dungeon entrance without an Exit '" + std::string(1, up) + "' at the same cell of " +
                                      dungeon.file});
            if (below == up && above != down)
                result.add_error({dungeon.file, y, x,
                                  "Exit without a Dungeon entrance '" + std::string(1, down) +
                                      "' at the same cell of " + world.file});
            bool start_area = y >= start_first && y <= start_last && x >= start_first && x <= start_last;
            if (start_area && above != '\0' && impassable(above))
                result.add_error({world.file, y, x, "impassable cell in the start area (rows and columns 10 to 20)"});
        }
    }
}

std::string map_file_bytes(const MapSource& source) {
    std::string bytes;
    bytes.reserve(size * size);
    for (const auto& row : source.rows) bytes += row;
    return bytes;
}

std::string map_file_text(const std::string& bytes) {
    std::string text;
    // The last slice may be shorter than a row; bytes outside 32 to 126 show as dots.
    for (std::size_t start = 0; start < bytes.size(); start += size) {
        for (char c : bytes.substr(start, size)) {
            auto code = static_cast<unsigned char>(c);
            text += code >= 32 && code < 127 ? c : '.';
        }
        text += '\n';
    }
    return text;
}

}  // namespace orv::orvdata
