#include "league/packet_frame.hpp"

#include <tuple>

#include "league/bundle.hpp"
#include "league/vocabulary.hpp"

namespace orv::league {
namespace {

constexpr char hex_digits[] = "0123456789abcdef";

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool keyed(std::string_view line, std::string_view key, std::string_view& value) {
    if (line.size() <= key.size() + 1 || line.substr(0, key.size()) != key || line[key.size()] != ' ') return false;
    value = line.substr(key.size() + 1);
    return true;
}

}  // namespace

bool read_frame(std::string_view bytes, Frame& frame, std::string& problem) {
    // Only a bundle may pass a packet's 64 KB, and it says so first.
    const bool bundle = bytes.starts_with(bundle_header());
    if (bytes.size() > (bundle ? largest_packet() : packet_limit)) {
        problem = "it is larger than a packet may be (64 KB)";
        return false;
    }
    if (bytes.empty()) {
        problem = "it is empty";
        return false;
    }
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (byte != '\n' && (byte < 0x20 || byte > 0x7e)) {
            problem = "it holds bytes a packet never holds";
            return false;
        }
    }
    if (bytes.back() != '\n') {
        problem = "it ends in the middle of a line (cut short?)";
        return false;
    }
    std::size_t at = 0;
    std::string_view magic, kind_line, origin_line, number_line, value;
    if (!next_line(bytes, at, magic) || magic != packet_magic) {
        problem = "it is not a league packet of this version";
        return false;
    }
    const PacketKindRow* kind = nullptr;
    if (!next_line(bytes, at, kind_line) || !keyed(kind_line, "kind", value) || !(kind = kind_named(value))) {
        problem = "its header names no kind of packet";
        return false;
    }
    frame.header.kind = kind->kind;
    if (bytes.size() > kind->limit) {
        problem = "it is larger than a packet may be (64 KB)";
        return false;
    }
    if (!next_line(bytes, at, origin_line) || !keyed(origin_line, "origin", value) || !is_board_code(value)) {
        problem = "its header names no origin";
        return false;
    }
    frame.header.origin = std::string(value);
    std::int64_t number = 0;
    if (!next_line(bytes, at, number_line) || !keyed(number_line, "number", value) || !read_number(value, number) ||
        number < 1) {
        problem = "its header holds no number";
        return false;
    }
    frame.header.number = static_cast<std::uint64_t>(number);
    // The signature is the last line.
    auto last_start = bytes.rfind('\n', bytes.size() - 2);
    last_start = last_start == std::string_view::npos ? 0 : last_start + 1;
    if (last_start < at) {
        problem = "it has no signature";
        return false;
    }
    std::string_view last = bytes.substr(last_start, bytes.size() - 1 - last_start);
    if (!keyed(last, "signature", value) || !signature_from_hex(value, frame.signature)) {
        problem = "it has no signature";
        return false;
    }
    frame.signed_part = bytes.substr(0, last_start);
    frame.body = bytes.substr(at, last_start - at);
    return true;
}

std::string header_text(const PacketHeader& header) {
    return std::string(packet_magic) + "\nkind " + std::string(kind_row(header.kind).word) + "\norigin " +
           header.origin + "\nnumber " + std::to_string(header.number) + "\n";
}

std::string signature_hex(const std::array<unsigned char, signature_size>& signature) {
    std::string hex;
    for (unsigned char byte : signature) {
        hex += hex_digits[byte >> 4];
        hex += hex_digits[byte & 15];
    }
    return hex;
}

bool signature_from_hex(std::string_view text, std::array<unsigned char, signature_size>& signature) {
    if (text.size() != 2 * signature_size) return false;
    for (std::size_t i = 0; i < signature_size; ++i) {
        const int high = hex_value(text[2 * i]), low = hex_value(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        signature[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return true;
}

std::string signature_line(const std::array<unsigned char, signature_size>& signature) {
    std::string line = "signature ";
    line += signature_hex(signature);
    line += '\n';
    return line;
}

std::string packet_file_name(const PacketHeader& header) {
    const PacketKindRow& row = kind_row(header.kind);
    std::string name = "orv-";
    name += row.tag.empty() ? header.origin : std::string(row.tag);
    name += '-';
    name += std::to_string(header.number);
    name += row.extension;
    return name;
}

bool named_as_packet(std::string_view name) { return kind_of_file(name) != nullptr; }

bool read_before(std::string_view a, std::string_view b) {
    auto key = [](std::string_view name) {
        const PacketKindRow* row = kind_of_file(name);
        auto dash = name.rfind('-'), dot = name.rfind('.');
        std::string_view tag = dash != std::string_view::npos && dash > 4 ? name.substr(4, dash - 4) : "";
        std::string_view digits =
            dash != std::string_view::npos && dot > dash ? name.substr(dash + 1, dot - dash - 1) : "";
        return std::tuple(row ? row->read_order : 0, tag, digits.size(), digits, name);
    };
    return key(a) < key(b);
}

}  // namespace orv::league
