#pragma once
// A board's ed25519 key pair (libsodium). The secret key lives in a file of
// mode 0600 that nothing prints or logs; the public key travels as 64 hex
// digits in the member list.

#include <array>
#include <string>
#include <string_view>

#include "league/packet_frame.hpp"

namespace orv::league {

class SecretKey {
public:
    SecretKey();
    ~SecretKey();
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    std::array<unsigned char, signature_size> sign(std::string_view message) const;
    std::string public_key() const;  // as hex
    unsigned char* bytes() { return bytes_.data(); }

private:
    std::array<unsigned char, 64> bytes_{};
};

// Makes a new pair; the secret key's file text, and the public key as hex.
bool make_key_pair(std::string& secret_file_text, std::string& public_key);
// A secret key from the text of its file.
bool secret_key_from_text(std::string_view text, SecretKey& key);
// Reads a secret key file; refuses one others may read, or a link.
bool read_secret_key(const std::string& path, SecretKey& key, std::string& why);

bool signature_verifies(std::string_view message, const std::array<unsigned char, signature_size>& signature,
                        std::string_view public_key);

// What a sysop compares by voice or by letter: 32 hex digits in groups of 4.
std::string fingerprint(std::string_view public_key);

}  // namespace orv::league
