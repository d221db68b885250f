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

}  // namespace orv::door
