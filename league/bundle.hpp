#pragma once
// What one board sends one link in a run, in one packet: every packet
// inside keeps its own signature and is judged alone at the other end; the
// bundle is signed by its sender. Body after the frame's header:
//
//   packet <length>
//   <the packet's bytes, its own lines>
//   ...
//   end

#include <string>
#include <string_view>
#include <vector>

#include "league/packet_frame.hpp"

namespace orv::league {

// A bundle holds at most this many bytes: a hub's run to one link of a
// league of a hundred boards at their largest.
inline constexpr std::size_t bundle_limit = 16 * 1024 * 1024;

// How a bundle's bytes begin: what tells one from any other packet before
// more than a packet's bytes are read.
std::string bundle_header();

std::string bundle_text(const std::string& sender, std::uint64_t number, const std::vector<std::string>& packets);
// The packets a framed bundle holds; false with the reason when it is not one.
bool read_bundle(const Frame& frame, std::vector<std::string_view>& packets, std::string& problem);

}  // namespace orv::league
