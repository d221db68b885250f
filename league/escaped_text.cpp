/*
 * Turns arbitrary bytes into a single printable ASCII word and back. The writer and the reader
 * share one test of which bytes travel unchanged, so they must be altered together.
 */
#include "league/escaped_text.hpp"

namespace orv::league {
namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

// Lower-case digits give -1 and so are refused, as escaped writes upper case only.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool travels_as_is(unsigned char c) { return c > 0x20 && c < 0x7f && c != '%'; }

}  // namespace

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

// On failure, bytes keeps what was decoded so far, so use it only when true is returned.
bool unescaped(std::string_view text, std::string& bytes) {
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '%') {
            // Both digits must lie inside the text: "%4" fails here, while "%41" passes and
            // becomes byte 65.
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

}  // namespace orv::league
