#include "league/signed_claims.hpp"

namespace orv::league {
namespace {

std::string message(const std::string& origin, const Claim& claim) {
    return "orvanth-league-claim 1 " + origin + " " + claim_words(claim);
}

}  // namespace

std::string claim_signature(const SecretKey& key, const std::string& origin, const Claim& claim) {
    return signature_hex(key.sign(message(origin, claim)));
}

bool claim_signature_verifies(const std::string& origin, const Claim& claim, const std::string& public_key) {
    std::array<unsigned char, signature_size> signature{};
    return signature_from_hex(claim.signature, signature) &&
           signature_verifies(message(origin, claim), signature, public_key);
}

}  // namespace orv::league
