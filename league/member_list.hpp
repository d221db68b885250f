#pragma once
// The league's member list, signed by the coordinator's board key. Body
// lines after the frame's header (origin is the coordinator, number the
// list's serial):
//
//   league <name>
//   season <id>
//   board <code> <FTN address> <name> <public key, 64 hex> active|retired
//   end

#include <string>
#include <string_view>
#include <vector>

#include "league/packet_frame.hpp"

namespace orv::league {

inline constexpr std::size_t board_name_limit = 40;

struct Board {
    std::string code, address, name, public_key;  // the key as 64 hex digits
    bool active = true;
    bool operator==(const Board&) const = default;
};

struct MemberList {
    std::string league, season, coordinator;
    std::uint64_t serial = 0;
    std::vector<Board> boards;

    const Board* board(std::string_view code) const;
    Board* board(std::string_view code);
};

std::string member_list_text(const MemberList& list);
bool read_member_list(const Frame& frame, MemberList& list, std::string& problem);

// An FTN address as binkd takes it: zone:net/node[.point][@domain].
bool is_ftn_address(std::string_view text);
bool is_public_key(std::string_view text);

}  // namespace orv::league
