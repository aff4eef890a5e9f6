// The club's server: its configuration and credentials written, a station's read back, and
// the stream made by the organiser.
#include "app/club_server.h"

#include <sys/stat.h>

#include <filesystem>

#include "log/club_message.h"
#include "log/club_presence.h"
#include "platform/nats/nkeys.h"
#include "platform/platform_error.h"
#include "platform/posix/posix_file_system.h"
#include "platform/tls/certificates.h"

namespace qx0z {

namespace {

// The subjects a user of the club's server may publish on, as templates: "{stream}" stands
// for a stream's name, "{name}" for the station's, "{prefix}" for the club's subjects'.
//
// Every user reads a stream with ordered consumers of its own: it asks for the stream's
// state, creates and deletes its consumers and answers their flow control. What comes back
// comes to its own inbox, the one subject tree it may read.
constexpr std::string_view readingAStream[] = {
    "$JS.API.STREAM.INFO.{stream}",
    "$JS.API.CONSUMER.CREATE.{stream}",
    "$JS.API.CONSUMER.DELETE.{stream}.*",
    "$JS.FC.{stream}.>",
};
// The streams every user reads, and those the organiser makes: the club's, and the one
// under the presence bucket.
const std::string presenceStream = "KV_" + std::string(clubPresenceBucket);
const std::string_view streamsRead[] = {clubStreamName, presenceStream};
// A station writes its own subject and its own key of the presence bucket, and nothing
// else: no other station's, and no request that changes a stream.
constexpr std::string_view stationWrites[] = {"{prefix}{name}", "$KV.{bucket}.{name}"};
// The organiser makes the streams, and writes nothing.
constexpr std::string_view organiserWrites[] = {"$JS.API.STREAM.CREATE.{stream}"};

constexpr const char* storeFolderName = "store";
constexpr const char* authorityFileName = "ca.pem";
constexpr const char* certificateFileName = "server-cert.pem";
constexpr const char* keyFileName = "server-key.pem";
constexpr const char* credentialsSuffix = ".creds";
constexpr std::size_t credentialsMaxBytes = 64 * 1024;
// Two Field Days: the certificates of one setting-up serve the next year's too.
constexpr int certificateDays = 730;

std::string replaced(std::string_view pattern, std::string_view key, std::string_view value) {
    std::string out(pattern);
    for (std::size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + value.size()))
        out.replace(at, key.size(), value);
    return out;
}

std::string subjectFor(std::string_view pattern, std::string_view stream, std::string_view name) {
    std::string subject = replaced(replaced(pattern, "{prefix}", clubSubjectPrefix), "{bucket}", clubPresenceBucket);
    return replaced(replaced(subject, "{stream}", stream), "{name}", name);
}

// A string of the server's configuration. Nothing that reaches it needs escaping: the
// folder is refused with a quote, a backslash or a control character, and the rest are
// names and subjects of the program's own.
std::string configString(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string list(const std::vector<std::string>& items, std::string_view indent) {
    std::string out = "[\n";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += std::string(indent) + "  " + configString(items[i]) + (i + 1 < items.size() ? ",\n" : "\n");
    return out + std::string(indent) + "]";
}

std::vector<std::string> publishesOf(const ClubCredentials& user) {
    std::vector<std::string> subjects;
    if (!user.isOrganiser())
        for (std::string_view pattern : stationWrites) subjects.push_back(subjectFor(pattern, "", user.user));
    for (std::string_view stream : streamsRead) {
        if (user.isOrganiser())
            for (std::string_view pattern : organiserWrites) subjects.push_back(subjectFor(pattern, stream, ""));
        for (std::string_view pattern : readingAStream) subjects.push_back(subjectFor(pattern, stream, ""));
    }
    return subjects;
}

// The folder as the configuration and the printed lines give it.
bool fitsTheConfiguration(const std::string& folder) {
    for (char c : folder)
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < ' ' || c == 0x7f) return false;
    return true;
}

// A word for a shell, quoted where it holds anything but the usual characters of a path.
std::string shellWord(const std::string& word) {
    if (word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-./:=,+@%") ==
        std::string::npos)
        return word;
    return "'" + replaced(word, "'", "'\\''") + "'";
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

struct FileToWrite {
    std::string path;
    std::string bytes;
    bool secret = false;
};

}  // namespace

std::string clubServerConfig(const ClubServerPlan& plan, const std::vector<ClubCredentials>& users) {
    std::string config;
    auto line = [&config](const std::string& text) { config += text + "\n"; };
    line("# The club's NATS server for stations " + joined(plan.stations) + ", written by qx0z --club-server.");
    line("# Start it:  nats-server -c " + shellWord(plan.folder + "/" + clubServerConfigName));
    line("# Only the users below get in, each by its NKey, and each may do what its");
    line("# permissions say and nothing else. This file holds their public keys only.");
    line("port: " + std::to_string(clubServerPort));
    line("jetstream {");
    line("  store_dir: " + configString(plan.folder + "/" + storeFolderName));
    line("}");
    if (plan.tls) {
        line("tls {");
        line("  cert_file: " + configString(plan.folder + "/" + certificateFileName));
        line("  key_file: " + configString(plan.folder + "/" + keyFileName));
        line("  timeout: 2");
        line("}");
    }
    line("authorization {");
    line("  users: [");
    for (const ClubCredentials& user : users) {
        line(user.isOrganiser() ? "    # The organiser: makes the club's streams and reads all of them, writes nothing."
                                : "    # Station " + user.user + ": writes its own QSOs and reads the club's.");
        line("    {");
        line("      nkey: " + configString(user.publicKey));
        line("      permissions: {");
        line("        publish: { allow: " + list(publishesOf(user), "        ") + " }");
        line("        subscribe: { allow: " + list({clubInboxPrefix(user.user) + ".>"}, "        ") + " }");
        line("      }");
        line("    }");
    }
    line("  ]");
    line("}");
    return config;
}

int writeClubServer(const PlatformOptions& options, std::FILE* out, std::FILE* err) {
    std::error_code failure;
    std::filesystem::path folderPath = std::filesystem::absolute(options.clubServer, failure).lexically_normal();
    std::string folder = folderPath.string();
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (failure || !fitsTheConfiguration(folder)) {
        std::fprintf(err,
                     "qx0z: --club-server takes a folder whose path has no quote, backslash or control character\n");
        return 2;
    }
    ClubServerPlan plan{folder, options.stationNames, options.tls, options.serverNames};

    std::vector<ClubCredentials> users;
    std::vector<std::string> userNames = plan.stations;
    userNames.emplace_back(organiserUser);
    for (const std::string& name : userNames) {
        std::optional<nkeys::UserKey> key = nkeys::generateUser();
        if (!key) {
            std::fprintf(err, "qx0z: no key could be made (libcrypto failed); nothing written\n");
            return 1;
        }
        users.push_back({name, key->publicKey, key->seed, {}});
    }
    std::vector<FileToWrite> files;
    if (plan.tls) {
        std::optional<ServerCertificates> certificates = issueServerCertificates(plan.serverNames, certificateDays);
        if (!certificates) {
            std::fprintf(err, "qx0z: no certificate could be made (libcrypto failed); nothing written\n");
            return 1;
        }
        for (ClubCredentials& user : users) user.authorities = certificates->authority;
        files.push_back({folder + "/" + authorityFileName, certificates->authority, false});
        files.push_back({folder + "/" + certificateFileName, certificates->certificate, false});
        files.push_back({folder + "/" + keyFileName, certificates->key, true});
    }
    for (const ClubCredentials& user : users)
        files.push_back({folder + "/" + user.user + credentialsSuffix, credentialsText(user), true});
    files.push_back({folder + "/" + clubServerConfigName, clubServerConfig(plan, users), false});

    if (!options.force)
        for (const FileToWrite& file : files)
            if (std::filesystem::exists(file.path, failure)) {
                std::fprintf(err,
                             "qx0z: %s exists; --force replaces the club's server files, and every station then "
                             "needs its new credentials\n",
                             file.path.c_str());
                return 1;
            }
    // A folder made here holds secrets: its owner's alone.
    if (std::filesystem::create_directories(folderPath, failure)) ::chmod(folder.c_str(), 0700);
    if (failure) {
        std::fprintf(err, "qx0z: the folder %s could not be made\n", folder.c_str());
        return 1;
    }
    for (const FileToWrite& file : files) {
        try {
            writeFileAtPath(file.path, file.bytes, options.force, file.secret);
        } catch (const PlatformError& e) {
            std::fprintf(err, "qx0z: %s could not be written (error %d)\n", file.path.c_str(), e.code());
            return 1;
        }
    }

    std::string host = plan.serverNames.empty() ? "HOST" : plan.serverNames.front();
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    std::string url = (plan.tls ? "tls://" : "nats://") + host + ":" + std::to_string(clubServerPort);
    std::fprintf(out, "qx0z: the club's server for stations %s is in %s\n", joined(plan.stations).c_str(),
                 folder.c_str());
    std::fprintf(out, "Start the server:\n  nats-server -c %s\n",
                 shellWord(folder + "/" + clubServerConfigName).c_str());
    std::fprintf(out,
                 "Make the club's stream, once, with the organiser's credentials:\n"
                 "  qx0z --club=%s --club-credentials=%s --club-stream\n",
                 url.c_str(), shellWord(folder + "/" + std::string(organiserUser) + credentialsSuffix).c_str());
    std::fprintf(out,
                 "Start each station with its own credentials file, copied onto its laptop:\n"
                 "  qx0z --club=%s --station=%s --club-credentials=%s%s\n",
                 url.c_str(), plan.stations.front().c_str(), plan.stations.front().c_str(), credentialsSuffix);
    if (plan.serverNames.empty())
        std::fprintf(out, "HOST: the server's name or address on the club's network (--server-names puts it here)\n");
    return 0;
}

std::optional<ClubCredentials> loadClubCredentials(const PlatformOptions& options, std::FILE* err) {
    const std::string& path = options.clubCredentials;
    std::string text;
    try {
        text = readPlainFile(path, credentialsMaxBytes);
    } catch (const PlatformError& e) {
        std::fprintf(err, "qx0z: the credentials file %s could not be read (error %d)\n", path.c_str(), e.code());
        return std::nullopt;
    }
    ParsedCredentials parsed = parseCredentials(text);
    if (!parsed.credentials) {
        std::fprintf(err, "qx0z: %s holds no credentials of a club: %s\n", path.c_str(), parsed.error.c_str());
        return std::nullopt;
    }
    const ClubCredentials& c = *parsed.credentials;
    if (c.isOrganiser() && options.clubLog.empty() && !options.clubStream && !options.board) {
        std::fprintf(err,
                     "qx0z: %s holds the organiser's credentials, which write nothing: they go with "
                     "--club-log, --club-stream and --board\n",
                     path.c_str());
        return std::nullopt;
    }
    if (!c.isOrganiser() && !options.station.empty() && c.user != options.station) {
        std::fprintf(err, "qx0z: %s holds the credentials of station %s, not %s\n", path.c_str(), c.user.c_str(),
                     options.station.c_str());
        return std::nullopt;
    }
    return parsed.credentials;
}

int reportClubStream(const StreamReading& reading, std::FILE* out, std::FILE* err) {
    if (reading.complete) {
        std::fprintf(out, "qx0z: the club's stream %.*s is ready on %d server%s, with %zu messages\n",
                     static_cast<int>(clubStreamName.size()), clubStreamName.data(), reading.servers,
                     reading.servers == 1 ? "" : "s", reading.messages);
        return 0;
    }
    std::string_view why = whyNotRead(reading);
    std::fprintf(err, "qx0z: the club's stream is not ready: %.*s\n", static_cast<int>(why.size()), why.data());
    return 1;
}

}  // namespace qx0z
