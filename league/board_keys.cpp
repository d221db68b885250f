#include "league/board_keys.hpp"

#include <sodium.h>
#include <cstdio>

#include "platform/box_files.hpp"

namespace orv::league {
namespace {

constexpr std::string_view secret_magic = "orvanth-league-secret-key 1\n";

bool ready() {
    static const bool started = sodium_init() >= 0;
    return started;
}

std::string hex(const unsigned char* bytes, std::size_t size) {
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, size);
    out.pop_back();
    return out;
}

bool from_hex(std::string_view text, unsigned char* bytes, std::size_t size) {
    std::size_t got = 0;
    return text.size() == size * 2 &&
           sodium_hex2bin(bytes, size, text.data(), text.size(), nullptr, &got, nullptr) == 0 && got == size;
}

}  // namespace

SecretKey::SecretKey() { ready(); }
SecretKey::~SecretKey() { sodium_memzero(bytes_.data(), bytes_.size()); }

std::array<unsigned char, signature_size> SecretKey::sign(std::string_view message) const {
    std::array<unsigned char, signature_size> signature{};
    crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                         message.size(), bytes_.data());
    return signature;
}

std::string SecretKey::public_key() const {
    // libsodium's secret key holds the public key in its second half.
    return hex(bytes_.data() + crypto_sign_SEEDBYTES, crypto_sign_PUBLICKEYBYTES);
}

bool make_key_pair(std::string& secret_file_text, std::string& public_key) {
    if (!ready()) return false;
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    SecretKey key;
    crypto_sign_keypair(pk, key.bytes());
    std::string secret_hex = hex(key.bytes(), crypto_sign_SECRETKEYBYTES);
    secret_file_text = std::string(secret_magic) + secret_hex + "\n";
    sodium_memzero(secret_hex.data(), secret_hex.size());
    public_key = hex(pk, sizeof pk);
    return true;
}

bool secret_key_from_text(std::string_view text, SecretKey& key) {
    return text.size() == secret_magic.size() + 2 * crypto_sign_SECRETKEYBYTES + 1 && text.starts_with(secret_magic) &&
           text.back() == '\n' &&
           from_hex(text.substr(secret_magic.size(), 2 * crypto_sign_SECRETKEYBYTES), key.bytes(),
                    crypto_sign_SECRETKEYBYTES);
}

bool read_secret_key(const std::string& path, SecretKey& key, std::string& why) {
    mode_t mode = 0;
    if (!platform::entry_mode(path, mode, why)) return false;
    if (!platform::is_regular_file(mode)) {
        why = "it is not a regular file";
        return false;
    }
    if (platform::shared_beyond_owner(mode)) {
        char octal[8];
        std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(mode & 07777));
        why = std::string("others can read it (mode ") + octal + "); a secret key must be mode 0600: chmod 600 it";
        return false;
    }
    std::string text;
    if (!platform::read_box_file(path, 1024, text, why)) return false;
    bool made_here = secret_key_from_text(text, key);
    sodium_memzero(text.data(), text.size());
    if (!made_here) why = "it is not a secret key that orvdata league keygen made";
    return made_here;
}

bool signature_verifies(std::string_view message, const std::array<unsigned char, signature_size>& signature,
                        std::string_view public_key) {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    if (!ready() || !from_hex(public_key, pk, sizeof pk)) return false;
    return crypto_sign_verify_detached(signature.data(), reinterpret_cast<const unsigned char*>(message.data()),
                                       message.size(), pk) == 0;
}

std::string fingerprint(std::string_view public_key) {
    unsigned char digest[16];
    ready();
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(public_key.data()),
                       public_key.size(), nullptr, 0);
    std::string text = hex(digest, sizeof digest), grouped;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        if (i) grouped += ' ';
        grouped += text.substr(i, 4);
    }
    return grouped;
}

}  // namespace orv::league
