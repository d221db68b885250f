#include "door/terminal_keys.hpp"

namespace orv::door {
namespace {

constexpr char escape = '\x1b';
// A sequence longer than this is no key: it is dropped as it stands.
constexpr std::size_t sequence_limit = 16;

// CSI and SS3 finals: arrows, Home, End, SyncTERM's End, PgUp and PgDn,
// the keypad's centre.
char final_key(char final) {
    switch (final) {
    case 'A': return '8';
    case 'B': return '2';
    case 'C': return '6';
    case 'D': return '4';
    case 'H': return '7';
    case 'F':
    case 'K': return '1';
    case 'V': return '9';
    case 'U': return '3';
    default: return 0;
    }
}

// "ESC [ n ~": Home and End (1, 7 / 4, 8), PgUp 5, PgDn 6.
char tilde_key(std::string_view parameters) {
    std::string_view first = parameters.substr(0, parameters.find(';'));
    if (first == "1" || first == "7") return '7';
    if (first == "4" || first == "8") return '1';
    if (first == "5") return '9';
    if (first == "6") return '3';
    return 0;
}

// The keypad in application mode, "ESC O p" .. "ESC O y".
char keypad_key(char final) {
    if (final >= 'p' && final <= 'y') return static_cast<char>('0' + (final - 'p'));
    if (final == 'M') return '\r';
    return final_key(final);
}

}  // namespace

std::string decode_terminal_keys(std::string& held, std::string_view bytes) {
    std::string in = held + std::string(bytes), out;
    held.clear();
    std::size_t at = 0;
    while (at < in.size()) {
        if (in[at] != escape) {
            out += in[at++];
            continue;
        }
        if (at + 1 == in.size()) {
            held = in.substr(at);  // a lone ESC so far: what follows decides
            break;
        }
        const char kind = in[at + 1];
        if (kind == 'O') {
            if (at + 2 == in.size()) {
                held = in.substr(at);
                break;
            }
            if (char key = keypad_key(in[at + 2])) out += key;
            at += 3;
            continue;
        }
        if (kind != '[') {
            at += 2;  // ESC and one character (Alt and a key): dropped
            continue;
        }
        // CSI: parameters and intermediates up to a final byte.
        std::size_t end = at + 2;
        while (end < in.size() && static_cast<unsigned char>(in[end]) >= 0x20 &&
               static_cast<unsigned char>(in[end]) <= 0x3f && end - at < sequence_limit)
            ++end;
        if (end == in.size()) {
            held = in.substr(at);
            break;
        }
        const char final = in[end];
        if (final >= 0x40 && final <= 0x7e) {
            std::string_view parameters = std::string_view(in).substr(at + 2, end - at - 2);
            if (char key = final == '~' ? tilde_key(parameters) : final_key(final)) out += key;
            at = end + 1;
        } else {
            at = end;  // not a sequence after all: its start is dropped
        }
    }
    return out;
}

}  // namespace orv::door
