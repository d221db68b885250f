#pragma once
// The frame every league packet shares: a versioned header, the body, and an
// ed25519 signature over every byte before the signature line.
//
//   orvanth-league 1
//   kind snapshot            (or members)
//   origin 101               (the signing board's code)
//   number 42                (a snapshot's sequence, a member list's serial)
//   ...body...
//   signature <128 hex digits>
//
// Lines end in LF and hold printable ASCII only; a packet is at most 64 KB.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "league/packet_kinds.hpp"

namespace orv::league {

inline constexpr std::size_t packet_limit = 64 * 1024;
inline constexpr std::string_view packet_magic = "orvanth-league 1";
inline constexpr std::size_t signature_size = 64;

struct PacketHeader {
    PacketKind kind = PacketKind::snapshot;
    std::string origin;  // three digits
    std::uint64_t number = 0;
};

struct Frame {
    PacketHeader header;
    std::string_view signed_part;  // every byte before the signature line
    std::string_view body;         // the lines between the header and the signature
    std::array<unsigned char, signature_size> signature{};
};

// Splits a packet into its frame without reading the body; false with the
// reason when the bytes are not a league packet.
bool read_frame(std::string_view bytes, Frame& frame, std::string& problem);

// The header's four lines, for a packet being made.
std::string header_text(const PacketHeader& header);
// The signature line that ends a packet.
std::string signature_line(const std::array<unsigned char, signature_size>& signature);
// A signature as 128 lower-case hex digits, as packets and claims carry it,
// and back; false for text that is not one.
std::string signature_hex(const std::array<unsigned char, signature_size>& signature);
bool signature_from_hex(std::string_view text, std::array<unsigned char, signature_size>& signature);

// A packet's file name, as its kind's row says ("orv-101-42.snap",
// "orv-list-7.list"): unique by kind, origin and number.
std::string packet_file_name(const PacketHeader& header);
// Whether a file in a box is named as a packet; the mailer's own files
// (partial transfers and the like) are not.
bool named_as_packet(std::string_view name);
// Whether the packet file `a` is read before `b`: by their kinds' reading
// order, then each origin's packets in the order they were made.
bool read_before(std::string_view a, std::string_view b);

}  // namespace orv::league
