// NATS user NKeys: ed25519 key pairs in the text form that nats-server reads, a public key
// "U..." for the server's configuration and a seed "SU..." that only its owner holds. The
// server sends a nonce at every connection; the owner signs it with the seed, so the seed
// never travels and the server keeps nothing secret.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx0z::nkeys {

using Seed = std::array<std::uint8_t, 32>;

struct UserKey {
    std::string publicKey;  // "U" and 55 more characters
    std::string seed;       // "SU" and 56 more
};

// A fresh pair from the system's random source; nothing when libcrypto cannot make one.
std::optional<UserKey> generateUser();

// The raw seed of a user's "SU..." text, or nothing when it is not one (wrong kind, length,
// alphabet or checksum).
std::optional<Seed> decodeUserSeed(std::string_view text);

std::string encodeUserSeed(const Seed& seed);
// The "U..." public key that belongs to `seed`.
std::string userPublicKey(const Seed& seed);

// The ed25519 signature (64 bytes) of `message`, or nothing when libcrypto fails.
std::optional<std::string> sign(const Seed& seed, std::string_view message);

}  // namespace qx0z::nkeys
