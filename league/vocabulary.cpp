#include "league/vocabulary.hpp"

#include "platform/clock.hpp"

namespace orv::league {
namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool travels_as_is(unsigned char c) { return c > 0x20 && c < 0x7f && c != '%'; }

bool digits(std::string_view text) {
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

bool is_board_code(std::string_view text) {
    return text.size() == 3 && text[0] >= '1' && text[0] <= '9' && text[1] >= '0' && text[1] <= '9' && text[2] >= '0' &&
           text[2] <= '9';
}

bool read_number(std::string_view text, std::int64_t& value, bool negative) {
    bool minus = negative && !text.empty() && text[0] == '-';
    if (minus) text.remove_prefix(1);
    if (text.empty() || text.size() > 18 || (text.size() > 1 && text[0] == '0')) return false;
    std::int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    value = minus ? -n : n;
    return true;
}

bool read_unsigned(std::string_view word, std::uint64_t& value) {
    std::int64_t n = 0;
    if (!read_number(word, n)) return false;
    value = static_cast<std::uint64_t>(n);
    return true;
}

bool is_date(std::string_view d) {
    if (d.size() != 10 || d[2] != '-' || d[5] != '-') return false;
    for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (d[i] < '0' || d[i] > '9') return false;
    return true;
}

bool is_echo_area(std::string_view text) {
    if (text.empty() || text.size() > 35) return false;
    for (char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_')) return false;
    return true;
}

bool is_season_id(std::string_view text) {
    if (text.empty() || text.size() > 16) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_'))
            return false;
    return true;
}

bool is_utc_time(std::string_view t) {
    if (t.size() != 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' || t[19] != 'Z')
        return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

long long utc_seconds_of(std::string_view t) {
    if (!is_utc_time(t)) return 0;
    auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (char c : t.substr(at, length)) value = value * 10 + (c - '0');
        return value;
    };
    return platform::seconds_of(
        {number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)});
}

bool is_ftn_address(std::string_view text) {
    auto at = text.find('@');
    if (at != std::string_view::npos) {
        std::string_view domain = text.substr(at + 1);
        if (domain.empty() || domain.size() > 20) return false;
        for (char c : domain)
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.')) return false;
        text = text.substr(0, at);
    }
    auto colon = text.find(':'), slash = text.find('/');
    if (colon == std::string_view::npos || slash == std::string_view::npos || slash < colon) return false;
    std::string_view node = text.substr(slash + 1);
    auto dot = node.find('.');
    if (dot != std::string_view::npos && !digits(node.substr(dot + 1))) return false;
    return digits(text.substr(0, colon)) && digits(text.substr(colon + 1, slash - colon - 1)) &&
           digits(node.substr(0, dot));
}

bool is_public_key(std::string_view text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool is_character_id(std::string_view id, std::string_view origin) {
    if (id.size() < 7 || id.substr(0, 3) != origin || id[3] != '.') return false;
    auto dot = id.find('.', 4);
    if (dot == std::string_view::npos) return false;
    std::int64_t slot = 0, generation = 0;
    return read_number(id.substr(4, dot - 4), slot) && slot >= 1 && slot <= 10 &&
           read_number(id.substr(dot + 1), generation) && generation >= 1;
}

std::string escaped(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (travels_as_is(byte)) {
            out += c;
        } else {
            out += '%';
            out += hex_digits[byte >> 4];
            out += hex_digits[byte & 15];
        }
    }
    return out;
}

bool unescaped(std::string_view text, std::string& bytes) {
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '%') {
            if (i + 2 >= text.size()) return false;
            int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
            if (high < 0 || low < 0) return false;
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (travels_as_is(byte)) {
            bytes += text[i];
        } else {
            return false;
        }
    }
    return true;
}

bool next_line(std::string_view text, std::size_t& at, std::string_view& line) {
    if (at >= text.size()) return false;
    auto end = text.find('\n', at);
    if (end == std::string_view::npos) return false;
    line = text.substr(at, end - at);
    at = end + 1;
    return true;
}

bool line_words(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    for (std::size_t start = 0;;) {
        auto end = line.find(' ', start);
        std::string_view word = line.substr(start, end == std::string_view::npos ? end : end - start);
        if (word.empty()) return false;
        words.push_back(word);
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

bool body_lines(std::string_view body, std::vector<std::vector<std::string_view>>& lines) {
    lines.clear();
    std::size_t at = 0;
    std::string_view line;
    std::vector<std::string_view> words;
    while (next_line(body, at, line)) {
        if (!line_words(line, words)) return false;
        lines.push_back(words);
    }
    return at == body.size();
}

std::string league_season_made(const std::string& league, const std::string& season, const std::string& made) {
    std::string text = "league ";
    text += escaped(league);
    text += "\nseason ";
    text += season;
    text += "\nmade ";
    text += made;
    text += '\n';
    return text;
}

bool read_league_season_made(const std::vector<std::vector<std::string_view>>& lines, std::string& league,
                             std::string& season, std::string& made, std::string& problem) {
    auto single = [&](std::size_t i, std::string_view key) { return lines[i].size() == 2 && lines[i][0] == key; };
    if (!single(0, "league") || !unescaped(lines[0][1], league) || league.size() > league_name_limit ||
        !single(1, "season") || !is_season_id(lines[1][1]) || !single(2, "made") || !is_utc_time(lines[2][1])) {
        problem = "its league, season or time line is malformed";
        return false;
    }
    season = std::string(lines[1][1]);
    made = std::string(lines[2][1]);
    return true;
}

}  // namespace orv::league
