// A club's own NATS server: --club-server writes its configuration, one credentials file
// per station and the organiser's, and with TLS a certificate authority of the club's own;
// --club-credentials reads a station's file back, and --club-stream has the organiser make
// the club's stream, which no station may.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/club_credentials.h"
#include "platform/options.h"
#include "platform/stream_reading.h"

namespace qx0z {

inline constexpr int clubServerPort = 4222;
inline constexpr const char* clubServerConfigName = "qx0z-club.conf";

struct ClubServerPlan {
    std::string folder;  // absolute
    std::vector<std::string> stations;
    bool tls = false;
    std::vector<std::string> serverNames;
};

// The nats-server configuration: JetStream with its store in the folder, TLS with the
// folder's certificate, and only `users` let in, by their public keys, each allowed what
// its part needs: a station writes its own subject, the organiser makes the stream, and
// both read the stream; nobody deletes or purges anything.
std::string clubServerConfig(const ClubServerPlan& plan, const std::vector<ClubCredentials>& users);

// --club-server=FOLDER: the exit status; what it wrote and the lines that start the server,
// the stream and a station on `out`, why it wrote nothing on `err`.
int writeClubServer(const PlatformOptions& options, std::FILE* out, std::FILE* err);

// --club-credentials=FILE, checked against the use the options make of it; nothing, and the
// reason on `err`, when they do not fit.
std::optional<ClubCredentials> loadClubCredentials(const PlatformOptions& options, std::FILE* err);

// --club-stream: how the stream stood when it was read (0: there and read, 1: not).
int reportClubStream(const StreamReading& reading, std::FILE* out, std::FILE* err);

}  // namespace qx0z
