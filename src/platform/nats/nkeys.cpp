// NKeys: a kind byte (or two, for a seed), the 32 key bytes and a CRC-16 of them, in
// base32 without padding. libcrypto gives the randomness and the ed25519 arithmetic.
#include "platform/nats/nkeys.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <vector>

#include "platform/tls/libcrypto.h"

namespace qx0z::nkeys {

namespace {

constexpr std::uint8_t seedKind = 18 << 3;  // "S"
constexpr std::uint8_t userKind = 20 << 3;  // "U"
constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
constexpr std::size_t seedBytes = 2 + 32 + 2;
constexpr std::size_t seedCharacters = (seedBytes * 8 + 4) / 5;

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

Key privateKey(const Seed& seed) {
    startLibcrypto();
    return Key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed.data(), seed.size()), EVP_PKEY_free);
}

// CRC-16/XMODEM, as the key's last two bytes carry it, low byte first.
std::uint16_t crc16(const std::vector<std::uint8_t>& bytes) {
    std::uint16_t crc = 0;
    for (std::uint8_t b : bytes) {
        crc ^= static_cast<std::uint16_t>(b << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

std::string withChecksum(std::vector<std::uint8_t> bytes) {
    std::uint16_t crc = crc16(bytes);
    bytes.push_back(static_cast<std::uint8_t>(crc & 0xff));
    bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
    std::string text;
    unsigned buffer = 0;
    int bits = 0;
    for (std::uint8_t b : bytes) {
        buffer = (buffer << 8) | b;
        bits += 8;
        while (bits >= 5) {
            text += alphabet[(buffer >> (bits - 5)) & 31];
            bits -= 5;
        }
    }
    if (bits > 0) text += alphabet[(buffer << (5 - bits)) & 31];
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return text;
}

std::optional<std::vector<std::uint8_t>> base32(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        std::size_t value = alphabet.find(c);
        if (value == std::string_view::npos) return std::nullopt;
        buffer = (buffer << 5) | static_cast<unsigned>(value);
        bits += 5;
        if (bits >= 8) {
            bytes.push_back(static_cast<std::uint8_t>(buffer >> (bits - 8)));
            bits -= 8;
        }
    }
    // What is left over is padding, and padding is zero.
    if ((buffer & ((1u << bits) - 1)) != 0) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<UserKey> generateUser() {
    startLibcrypto();
    Seed seed;
    if (RAND_priv_bytes(seed.data(), static_cast<int>(seed.size())) != 1) return std::nullopt;
    UserKey key{userPublicKey(seed), encodeUserSeed(seed)};
    OPENSSL_cleanse(seed.data(), seed.size());
    if (key.publicKey.empty()) return std::nullopt;
    return key;
}

std::string encodeUserSeed(const Seed& seed) {
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(seedKind | (userKind >> 5)),
                                    static_cast<std::uint8_t>((userKind & 31) << 3)};
    bytes.insert(bytes.end(), seed.begin(), seed.end());
    return withChecksum(std::move(bytes));
}

std::optional<Seed> decodeUserSeed(std::string_view text) {
    if (text.size() != seedCharacters) return std::nullopt;
    auto bytes = base32(text);
    std::optional<Seed> seed;
    if (bytes && bytes->size() == seedBytes) {
        std::uint16_t crc = static_cast<std::uint16_t>((*bytes)[seedBytes - 2] | ((*bytes)[seedBytes - 1] << 8));
        std::uint8_t kind = static_cast<std::uint8_t>((((*bytes)[0] & 7) << 5) | ((*bytes)[1] >> 3));
        bytes->resize(seedBytes - 2);
        if (crc16(*bytes) == crc && ((*bytes)[0] & 0xf8) == seedKind && kind == userKind) {
            seed.emplace();
            std::copy(bytes->begin() + 2, bytes->end(), seed->begin());
        }
    }
    if (bytes) OPENSSL_cleanse(bytes->data(), bytes->size());
    return seed;
}

std::string userPublicKey(const Seed& seed) {
    Key key = privateKey(seed);
    std::vector<std::uint8_t> bytes(1 + 32);
    std::size_t length = 32;
    if (!key || EVP_PKEY_get_raw_public_key(key.get(), bytes.data() + 1, &length) != 1 || length != 32) return {};
    bytes[0] = userKind;
    return withChecksum(std::move(bytes));
}

std::optional<std::string> sign(const Seed& seed, std::string_view message) {
    Key key = privateKey(seed);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return std::nullopt;
    std::string signature(64, '\0');
    std::size_t length = signature.size();
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1 ||
        length != signature.size())
        return std::nullopt;
    return signature;
}

}  // namespace qx0z::nkeys
