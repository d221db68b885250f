#pragma once
// Each claim a board exports is signed on its own, over
// "orvanth-league-claim 1 <origin> <its twelve words>": a held claim then
// proves by itself what its board said, whichever snapshot brought it.

#include <string>

#include "league/board_keys.hpp"
#include "league/journal.hpp"

namespace orv::league {

// The claim's signature as its line carries it, 128 hex digits.
std::string claim_signature(const SecretKey& key, const std::string& origin, const Claim& claim);
bool claim_signature_verifies(const std::string& origin, const Claim& claim, const std::string& public_key);

}  // namespace orv::league
