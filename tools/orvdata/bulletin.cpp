#include "tools/orvdata/bulletin.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "door/text.hpp"
#include "player/name_tables.hpp"
#include "player/player_record.hpp"

namespace orv::orvdata {
namespace {

using player::PlayerState;

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return door::shown_text(text);
}

// A record this game or rosterinit wrote: its date is "  /  /  " or mm-dd-yy.
bool looks_like_a_record(const PlayerState& p) {
    if (p.last_date == "  /  /  ") return true;
    const std::string& d = p.last_date;
    auto digit = [&](std::size_t i) { return d[i] >= '0' && d[i] <= '9'; };
    return d.size() == 8 && digit(0) && digit(1) && d[2] == '-' && digit(3) && digit(4) && d[5] == '-' && digit(6) &&
           digit(7);
}

std::string colour(bool ansi, int code) {
    if (!ansi) return {};
    return "\x1b[3" + std::to_string(code) + ";40m";
}

std::string row(const char* format, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// The Great Hall as the three renderings show it.
struct Hall {
    struct Living {
        std::string name, title;
        int level, experience, gold, bank;
        std::string fight_flee, home;
    };
    std::vector<Living> living;
    std::vector<std::string> fallen;  // "NAME was slain by ..." / "NAME fell in the wilds"
};

bool read_hall(const std::string& bytes, Hall& hall, std::string& problem) {
    constexpr std::size_t size = player::record_size * player::roster_records;
    if (bytes.size() < size) {
        problem = "is not a player file: " + std::to_string(bytes.size()) + " bytes, a player file has at least " +
                  std::to_string(size);
        return false;
    }
    std::vector<std::pair<int, PlayerState>> living, fallen;
    std::vector<PlayerState> slots(player::roster_records + 1);
    for (std::size_t r = 1; r <= player::roster_records; ++r) {
        slots[r] =
            player::decode_record(std::string_view(bytes).substr(player::record_size * (r - 1), player::record_size));
        if (!looks_like_a_record(slots[r])) {
            problem = "is not a player file: record " + std::to_string(r) + " holds no date";
            return false;
        }
        if (slots[r].is_free()) continue;
        (slots[r].slain_by == 0 ? living : fallen).emplace_back(static_cast<int>(r), slots[r]);
    }
    std::stable_sort(living.begin(), living.end(),
                     [](const auto& a, const auto& b) { return a.second.experience > b.second.experience; });
    for (const auto& [slot, p] : living) {
        std::string home = p.home_y != 0 ? std::to_string(p.home_x) + "," + std::to_string(p.home_y) : "-";
        hall.living.push_back({trimmed(p.name), player::NameTables::title(p.level), p.level, p.experience, p.gold,
                               p.bank_gold, p.fight_flee == 1 ? "Fight" : "Flee", home});
    }
    for (const auto& [slot, p] : fallen) {
        std::string how = "fell in the wilds";
        int by = p.slain_by;
        if (by != slot && by >= 1 && by <= static_cast<int>(player::roster_records)) {
            const auto& slayer = slots[static_cast<std::size_t>(by)];
            how = "was slain by " + player::NameTables::title(slayer.level) + " " + trimmed(slayer.name);
        }
        hall.fallen.push_back(trimmed(p.name) + " " + how);
    }
    return true;
}

}  // namespace

// Text as a web page shows it and never as markup; control bytes, and the
// DOS character set's upper half, which a page in UTF-8 cannot hold raw,
// show as "?".
std::string html_text(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += static_cast<unsigned char>(c) >= 127 || static_cast<unsigned char>(c) < 32 ? '?' : c;
        }
    }
    return out;
}

std::string page_head(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           html_text(title) +
           "</title>\n<style>\n"
           "body { background: #000; color: #aaa; font-family: monospace; margin: 2em; }\n"
           "h1 { color: #0aa; font-size: 1.4em; } h2 { color: #a00; font-size: 1.1em; }\n"
           "th { color: #a50; text-align: left; padding-right: 1.5em; } td { padding-right: 1.5em; }\n"
           "td.n { text-align: right; } li { color: #a0a; }\n</style>\n</head>\n<body>\n<h1>" +
           html_text(title) + "</h1>\n";
}

bool roster_bulletin(const std::string& bytes, bool ansi, std::string& out, std::string& problem) {
    Hall hall;
    if (!read_hall(bytes, hall, problem)) return false;
    const std::string reset = ansi ? "\x1b[0m" : "";
    out = colour(ansi, 6) + "The Great Hall of Orvanth" + reset + "\r\n\r\n";
    out += colour(ansi, 3) +
           row("%-20s %-13s %5s %10s %6s %6s %-5s %s", "Name", "Title", "Level", "Experience", "Gold", "Bank", "F/F",
               "Homestead") +
           reset + "\r\n";
    for (const auto& p : hall.living)
        out += colour(ansi, 7) +
               row("%-20.20s %-13s %5d %10d %6d %6d %-5s %s", p.name.c_str(), p.title.c_str(), p.level, p.experience,
                   p.gold, p.bank, p.fight_flee.c_str(), p.home.c_str()) +
               reset + "\r\n";
    if (hall.living.empty()) out += colour(ansi, 7) + "No one walks Orvanth." + reset + "\r\n";
    if (!hall.fallen.empty()) out += "\r\n" + colour(ansi, 1) + "The fallen" + reset + "\r\n";
    for (const auto& line : hall.fallen) out += colour(ansi, 5) + line + "." + reset + "\r\n";
    return true;
}

bool roster_page(const std::string& bytes, std::string& out, std::string& problem) {
    Hall hall;
    if (!read_hall(bytes, hall, problem)) return false;
    out = page_head("The Great Hall of Orvanth");
    if (hall.living.empty()) {
        out += "<p>No one walks Orvanth.</p>\n";
    } else {
        out +=
            "<table>\n<tr><th>Name</th><th>Title</th><th>Level</th><th>Experience</th><th>Gold</th><th>Bank</th>"
            "<th>F/F</th><th>Homestead</th></tr>\n";
        for (const auto& p : hall.living)
            out += "<tr><td>" + html_text(p.name) + "</td><td>" + html_text(p.title) + "</td><td class=\"n\">" +
                   std::to_string(p.level) + "</td><td class=\"n\">" + std::to_string(p.experience) +
                   "</td><td class=\"n\">" + std::to_string(p.gold) + "</td><td class=\"n\">" + std::to_string(p.bank) +
                   "</td><td>" + p.fight_flee + "</td><td>" + html_text(p.home) + "</td></tr>\n";
        out += "</table>\n";
    }
    if (!hall.fallen.empty()) {
        out += "<h2>The fallen</h2>\n<ul>\n";
        for (const auto& line : hall.fallen) out += "<li>" + html_text(line) + ".</li>\n";
        out += "</ul>\n";
    }
    out += "</body>\n</html>\n";
    return true;
}

}  // namespace orv::orvdata
