#pragma once
// The league's member list, signed by the coordinator's board key. Body
// lines after the frame's header (origin is the coordinator, number the
// list's serial):
//
//   league <name>
//   season <id>
//   began <mm-dd-yyyy>    the season's first day (lists made before it was
//                         written have none, and set no lower bound)
//   board <code> <FTN address> <name> <public key, 64 hex> active|retired
//   end

#include <string>
#include <string_view>
#include <vector>

#include "league/packet_frame.hpp"
#include "league/vocabulary.hpp"

namespace orv::league {

struct Board {
    std::string code, address, name, public_key;  // the key as 64 hex digits
    bool active = true;
    bool operator==(const Board&) const = default;
};

struct MemberList {
    std::string league, season, coordinator;
    std::uint64_t serial = 0;
    std::vector<Board> boards;
    std::string began;  // the season's first day, as the door dates; empty for none
    // The echomail area the league's chronicle is posted to; empty for none.
    std::string echo_area;

    const Board* board(std::string_view code) const;
    Board* board(std::string_view code);
};

std::string member_list_text(const MemberList& list);
bool read_member_list(const Frame& frame, MemberList& list, std::string& problem);

}  // namespace orv::league
