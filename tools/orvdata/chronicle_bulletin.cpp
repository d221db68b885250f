#include "tools/orvdata/chronicle_bulletin.hpp"

#include <vector>

#include "door/text.hpp"
#include "tools/orvdata/bulletin.hpp"

namespace orv::orvdata {
namespace {

std::string colour(bool ansi, int code) { return ansi ? "\x1b[3" + std::to_string(code) + ";40m" : std::string(); }

// "01-03-2027", as the door shows dates.
std::string shown_date(const std::string& iso) {
    return iso.size() == 10 ? iso.substr(5, 2) + "-" + iso.substr(8, 2) + "-" + iso.substr(0, 4) : iso;
}

std::string heading(const ChronicleDay& day) { return day.title + ", " + shown_date(day.date); }

}  // namespace

std::string chronicle_bulletin(const ChronicleDay& day, bool ansi) {
    const std::string reset = ansi ? "\x1b[0m" : "";
    std::string out = colour(ansi, 6) + door::shown_text(heading(day)) + reset + "\r\n\r\n";
    if (day.lines.empty()) out += colour(ansi, 7) + "Nothing was chronicled this day." + reset + "\r\n";
    for (const auto& line : day.lines) {
        out += colour(ansi, 3) + line.time + reset + "  ";
        const std::string realm = door::shown_text(line.realm);
        if (!realm.empty()) out += colour(ansi, 5) + realm + ": " + reset;
        // Wrapped lines stand under the text, after the time's seven columns.
        constexpr std::size_t under = 7;
        const auto text = door::wrapped_words(door::shown_text(line.text),
                                              line.time.size() + 2 + (realm.empty() ? 0 : realm.size() + 2), under);
        for (std::size_t i = 0; i < text.size(); ++i)
            out += (i > 0 ? std::string(under, ' ') : std::string()) + colour(ansi, 7) + text[i] + reset + "\r\n";
    }
    return out;
}

std::string chronicle_fragment(const ChronicleDay& day) {
    std::string out = "<section class=\"orvanth-chronicle\">\n<h2>" + html_text(heading(day)) + "</h2>\n";
    if (day.lines.empty()) return out + "<p>Nothing was chronicled this day.</p>\n</section>\n";
    out += "<ul>\n";
    for (const auto& line : day.lines) {
        out += "<li><time>" + html_text(line.time) + "</time> ";
        if (!line.realm.empty()) out += "<span class=\"realm\">" + html_text(line.realm) + ":</span> ";
        out += html_text(line.text) + "</li>\n";
    }
    return out + "</ul>\n</section>\n";
}

std::string chronicle_page(const ChronicleDay& day, const std::string* header, const std::string* footer,
                           bool own_style_sheet) {
    const std::string fragment = chronicle_fragment(day);
    if (header) return *header + fragment + (footer ? *footer : std::string("</body>\n</html>\n"));
    std::string out;
    if (own_style_sheet) {
        out =
            "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
        out += html_text(heading(day));
        out += "</title>\n<link rel=\"stylesheet\" href=\"chronicle.css\">\n</head>\n<body>\n";
    } else {
        out = page_head(heading(day));
    }
    out += fragment;
    out += footer ? *footer : std::string("</body>\n</html>\n");
    return out;
}

}  // namespace orv::orvdata
