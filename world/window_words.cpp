#include "world/window_words.hpp"

#include <cstdlib>

#include "world/tiles.hpp"

namespace orv::world {
namespace {

constexpr int centre_row = 3, centre_column = 5;
constexpr std::size_t line_width = 79;

struct Way {
    int down, right;
    const char* name;
};
constexpr Way ways[] = {
    {-1, 0, "North"}, {-1, 1, "North-east"}, {0, 1, "East"},  {1, 1, "South-east"},
    {1, 0, "South"},  {1, -1, "South-west"}, {0, -1, "West"}, {-1, -1, "North-west"},
};

// What a cell as the window shows it is, in words; empty for open ground.
std::string thing(char shown) {
    switch (shown) {
    case ' ': return {};
    case '\0': return "the edge of the world";
    case '?': return "heavy ground";
    case 'W': return "easy ground";
    case 'A': return "a character";
    case 'a': return "a hidden character";
    case 'M':
    case 'm': return "a monster";
    case 't': return "a chest";
    case 'p': return "a potion";
    case '*': return "another's homestead";
    default: break;
    }
    if (const Tile* tile = tile_for(shown); tile && tile->place_name) {
        std::string name = tile->place_name;
        return name.substr(0, name.size() - 1);  // without its full stop
    }
    return "impassable ground";
}

// A thing worth naming off the eight lines: not ground of any kind.
bool stands_out(char shown) {
    const Tile* tile = tile_for(shown);
    return shown != '\0' && shown != ' ' && shown != '?' && shown != 'W' && (!tile || tile->kind != TileKind::blocking);
}

char cell(const std::vector<std::string>& rows, int row, int column) {
    if (row < 0 || row >= static_cast<int>(rows.size())) return ' ';
    const std::string& line = rows[static_cast<std::size_t>(row)];
    return column >= 0 && column < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(column)] : ' ';
}

// "rough ground 1 to 3" for a run of one thing, "Town 4" for one cell.
std::string run_text(const std::string& what, int from, int to) {
    return what + " " + std::to_string(from) + (to > from ? " to " + std::to_string(to) : "");
}

std::string along(const std::vector<std::string>& rows, const Way& way) {
    std::vector<std::string> parts;
    std::string what;
    int from = 0;
    for (int step = 1;; ++step) {
        const int row = centre_row + step * way.down, column = centre_column + step * way.right;
        const bool inside = row >= 0 && row < 7 && column >= 0 && column < 11;
        const std::string here = inside ? thing(cell(rows, row, column)) : std::string();
        if (here != what || !inside) {
            if (!what.empty()) parts.push_back(run_text(what, from, step - 1));
            what = here;
            from = step;
        }
        if (!inside || what == "the edge of the world") {
            if (inside) parts.push_back(run_text(what, from, from));
            break;
        }
    }
    std::string text = std::string(way.name) + ": ";
    if (parts.empty()) return text + "open ground.";
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? ", " : "") + parts[i];
    return text + ".";
}

bool on_a_way(int down, int right) { return down == 0 || right == 0 || std::abs(down) == std::abs(right); }

// "2 north 3 east" of a cell off the eight lines.
std::string whereabouts(int down, int right) {
    // Built piece by piece: g++ 12 warns falsely (-Wrestrict) on a literal
    // added to a temporary string in an optimised build.
    std::string text;
    if (down) {
        text += std::to_string(std::abs(down));
        text += down < 0 ? " north" : " south";
    }
    if (right) {
        if (!text.empty()) text += ' ';
        text += std::to_string(std::abs(right));
        text += right < 0 ? " west" : " east";
    }
    return text;
}

// Items joined by ", " into lines of the screen's width, the first opening
// with `head` and the last ending with a full stop.
void add_wrapped(std::vector<std::string>& lines, const std::string& head, const std::vector<std::string>& items) {
    std::string line = head;
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::string item = items[i] + (i + 1 == items.size() ? "." : ",");
        if (line.size() + 1 + item.size() > line_width && line != head) {
            lines.push_back(line);
            line = std::string(1, ' ');
        }
        line += (line.empty() || line.back() == ' ' ? "" : " ") + item;
    }
    lines.push_back(line);
}

}  // namespace

std::vector<std::string> window_in_words(const std::vector<std::string>& rows) {
    std::vector<std::string> lines;
    for (const auto& way : ways) {
        std::string text = along(rows, way);
        if (text.size() <= line_width) {
            lines.push_back(text);
            continue;
        }
        const auto colon = text.find(": ");
        std::vector<std::string> items;
        std::string body = text.substr(colon + 2, text.size() - colon - 3);
        for (std::size_t at = 0; at <= body.size();) {
            auto comma = body.find(", ", at);
            items.push_back(body.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
            if (comma == std::string::npos) break;
            at = comma + 2;
        }
        add_wrapped(lines, text.substr(0, colon + 1), items);
    }
    std::vector<std::string> others;
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 11; ++column) {
            const int down = row - centre_row, right = column - centre_column;
            const char shown = cell(rows, row, column);
            if (on_a_way(down, right) || !stands_out(shown)) continue;
            std::string other = thing(shown);
            other += ' ';
            other += whereabouts(down, right);
            others.push_back(std::move(other));
        }
    if (!others.empty()) add_wrapped(lines, "Also in sight:", others);
    return lines;
}

}  // namespace orv::world
