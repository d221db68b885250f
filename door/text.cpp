#include "door/text.hpp"

#include <cmath>
#include <cstdio>

namespace orv::door {

std::string plain_number(double value) {
    if (std::isnan(value)) return "0";
    char buffer[64];
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
    } else {
        std::snprintf(buffer, sizeof buffer, "%.7g", value);
    }
    return buffer;
}

std::string number_text(double value) {
    std::string text = plain_number(value);
    return text[0] == '-' ? text : " " + text;
}

double numeric_value(std::string_view text) {
    constexpr double ceiling = 1e30;  // far beyond any field, and never infinite
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    double sign = 1;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) sign = text[i++] == '-' ? -1 : 1;
    double value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(ceiling, value * 10 + (text[i] - '0'));
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
            value += (text[i] - '0') * scale;
    }
    return sign * value;
}

int key_position(std::string_view keys, std::string_view reply) {
    if (reply.empty()) return 1;
    auto found = keys.find(reply);
    return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

std::string upper_cased(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return text;
}

std::string shown_text(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return text;
}

std::vector<std::string> wrapped_words(std::string_view text, std::size_t first, std::size_t indent,
                                       std::size_t columns) {
    std::vector<std::string> lines(1);
    std::size_t used = first;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(at, end - at);
        if (!lines.back().empty() && used + 1 + word.size() > columns) {
            lines.emplace_back();
            used = indent;
        }
        if (!lines.back().empty()) {
            lines.back() += ' ';
            ++used;
        }
        lines.back() += word;
        used += word.size();
        at = end + 1;
    }
    return lines;
}

}  // namespace orv::door
