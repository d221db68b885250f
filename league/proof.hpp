#pragma once
// The proof that a board signed two versions of one claim: both claim lines
// as it signed them, sent on by the board that saw both (the witness, who
// signs the packet). Body lines after the frame's header:
//
//   accused <board>
//   claim ... <signature>      the version seen first
//   claim ... <signature>      the other
//   end

#include <string>

#include "league/journal.hpp"
#include "league/packet_frame.hpp"

namespace orv::league {

struct Proof {
    std::string accused;
    Claim first, second;
};

// The proof's text up to its signature line, from `witness` under `number`.
std::string proof_text(const std::string& witness, std::uint64_t number, const Proof& proof);
// Reads a framed proof's body; false with the reason when it is not one:
// two claims of one number that say different things.
bool read_proof(const Frame& frame, Proof& proof, std::string& problem);

}  // namespace orv::league
