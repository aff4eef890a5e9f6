// The club's credentials files: one per station and one for the organiser, written by
// --club-server and read by --club-credentials. Each holds its user's NKey, the seed that
// proves it, and with TLS the club's own certificate authority, so that one file is all a
// laptop needs and no secret stands on a command line or in the environment.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/nats/nats_settings.h"

namespace qx0z {

// The organiser's user: lower case, so that no station's name is ever the same.
inline constexpr std::string_view organiserUser = "organiser";

struct ClubCredentials {
    std::string user;         // a station's name, or organiserUser
    std::string publicKey;    // "U..."
    std::string seed;         // "SU...": the secret
    std::string authorities;  // PEM; empty without TLS
    bool isOrganiser() const { return user == organiserUser; }
    friend bool operator==(const ClubCredentials&, const ClubCredentials&) = default;
};

std::string credentialsText(const ClubCredentials& credentials);

struct ParsedCredentials {
    std::optional<ClubCredentials> credentials;
    // Why there are none; it never quotes the text, which may hold the seed.
    std::string error;
};

// The credentials of a file's text, its seed checked against its public key.
ParsedCredentials parseCredentials(std::string_view text);

// Where a user's replies come: the one subject tree it may read on the club's server.
std::string clubInboxPrefix(std::string_view user);

// What the connection needs of them.
NatsCredentials natsCredentials(const ClubCredentials& credentials);

}  // namespace qx0z
