#include "door/charset.hpp"

#include <algorithm>
#include <cctype>

namespace orv::door {
namespace {

// The characters of bytes 128 to 255.
constexpr char32_t cp437_high[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Look-alikes of the same bytes for a terminal of plain ASCII: letters
// without their accents, lines and corners of boxes as - | + =, shades and
// blocks as #.
constexpr std::string_view ascii_high =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--?"
    "?!<>"
    "###|+++++|++++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd?fen"
    "=?><?"
    "?/~o..vn2# ";
static_assert(ascii_high.size() == 128);

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The CP437 byte of a character; 0 when it has none.
char cp437_byte(char32_t c) {
    if (c < 0x80) return static_cast<char>(c);
    const auto* found = std::find(std::begin(cp437_high), std::end(cp437_high), c);
    return found == std::end(cp437_high) ? 0 : static_cast<char>(0x80 + (found - std::begin(cp437_high)));
}

// How many bytes a UTF-8 sequence that starts with `lead` has; 0 for a byte
// no sequence starts with.
std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

std::string from_utf8(std::string& held, std::string_view bytes) {
    std::string in = held + std::string(bytes), out;
    held.clear();
    std::size_t at = 0;
    while (at < in.size()) {
        const auto lead = static_cast<unsigned char>(in[at]);
        const std::size_t length = sequence_length(lead);
        if (length == 0) {
            ++at;  // a stray continuation or a byte no UTF-8 has
            continue;
        }
        if (length == 1) {
            out += in[at++];
            continue;
        }
        char32_t c = lead & (0x7F >> length);
        std::size_t taken = 1;
        while (taken < length && at + taken < in.size() && (static_cast<unsigned char>(in[at + taken]) & 0xC0) == 0x80)
            c = (c << 6) | (static_cast<unsigned char>(in[at + taken++]) & 0x3F);
        if (taken < length && at + taken == in.size()) {
            held = in.substr(at);  // the rest of it is in the next block
            break;
        }
        if (taken == length)
            if (char byte = cp437_byte(c)) out += byte;
        at += taken;
    }
    return out;
}

}  // namespace

std::optional<Charset> charset_named(std::string_view name) {
    std::string word;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (word == "CP437" || word == "IBM437" || word == "437" || word == "CSPC8CODEPAGE437") return Charset::cp437;
    if (word == "UTF8") return Charset::utf8;
    if (word == "ASCII" || word == "USASCII" || word == "ANSIX341968" || word == "US") return Charset::ascii;
    return std::nullopt;
}

std::string to_terminal(Charset charset, std::string_view bytes) {
    if (charset == Charset::cp437) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) out += c;
        else if (charset == Charset::utf8) append_utf8(out, cp437_high[byte - 0x80]);
        else out += ascii_high[byte - 0x80];
    }
    return out;
}

std::string from_terminal(Charset charset, std::string& held, std::string_view bytes) {
    if (charset == Charset::utf8) return from_utf8(held, bytes);
    std::string out(bytes);
    if (charset == Charset::ascii) std::erase_if(out, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return out;
}

}  // namespace orv::door
