#include "league/signed_claims.hpp"

namespace orv::league {
namespace {

std::string message(const std::string& origin, const Claim& claim) {
    return "orvanth-league-claim 1 " + origin + " " + claim_words(claim);
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string claim_signature(const SecretKey& key, const std::string& origin, const Claim& claim) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : key.sign(message(origin, claim))) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

bool claim_signature_verifies(const std::string& origin, const Claim& claim, const std::string& public_key) {
    if (claim.signature.size() != 2 * signature_size) return false;
    std::array<unsigned char, signature_size> signature{};
    for (std::size_t i = 0; i < signature_size; ++i) {
        const int high = hex_value(claim.signature[2 * i]), low = hex_value(claim.signature[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        signature[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return signature_verifies(message(origin, claim), signature, public_key);
}

}  // namespace orv::league
