// The credentials file: "key value" lines, comments, and the authority's PEM certificates
// as they are.
#include "app/club_credentials.h"

#include "log/club_message.h"

namespace qx0z {

namespace {

constexpr std::string_view beginCertificate = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view endCertificate = "-----END CERTIFICATE-----";

struct Field {
    std::string_view key;
    std::string ClubCredentials::*value;
};
constexpr Field fields[] = {
    {"user", &ClubCredentials::user},
    {"nkey", &ClubCredentials::publicKey},
    {"seed", &ClubCredentials::seed},
};

ParsedCredentials refused(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

std::string credentialsText(const ClubCredentials& c) {
    std::string text = "# qx0z club credentials of ";
    if (c.isOrganiser())
        text +=
            "the organiser, written by qx0z --club-server.\n"
            "# They let their holder create the club's stream and read all of it, and write nothing.\n";
    else
        text += "station " + c.user +
                ", written by qx0z --club-server.\n# They let their holder write on the club's server as " + c.user +
                ": keep them on " + c.user + "'s laptop only.\n";
    for (const Field& f : fields) text += std::string(f.key) + " " + c.*f.value + "\n";
    if (!c.authorities.empty())
        text +=
            "# The club's own certificate authority: the server must show a certificate it signed.\n" + c.authorities;
    return text;
}

ParsedCredentials parseCredentials(std::string_view text) {
    ClubCredentials c;
    bool inCertificate = false;
    int lineNumber = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // a copy made on another system
        if (inCertificate || line == beginCertificate) {
            c.authorities += std::string(line) + "\n";
            inCertificate = line != endCertificate;
            continue;
        }
        if (line.empty() || line.front() == '#') continue;
        std::size_t space = line.find(' ');
        const Field* field = nullptr;
        for (const Field& f : fields)
            if (line.substr(0, space) == f.key) field = &f;
        std::string where = "line " + std::to_string(lineNumber);
        if (field == nullptr || space == std::string_view::npos)
            return refused(where + " is not one of user, nkey, seed");
        if (!(c.*field->value).empty()) return refused(where + " gives " + std::string(field->key) + " again");
        c.*field->value = std::string(line.substr(space + 1));
    }
    if (inCertificate) return refused("a certificate has no end");
    for (const Field& f : fields)
        if ((c.*f.value).empty()) return refused("no " + std::string(f.key) + " line");
    if (!c.isOrganiser() && !isStationName(c.user))
        return refused("the user is neither a station's name nor the organiser");
    std::optional<nkeys::Seed> seed = nkeys::decodeUserSeed(c.seed);
    if (!seed) return refused("the seed is not a user's NKey seed");
    if (nkeys::userPublicKey(*seed) != c.publicKey) return refused("the seed does not belong to the nkey");
    return {std::move(c), {}};
}

std::string clubInboxPrefix(std::string_view user) { return "_INBOX." + std::string(user); }

NatsCredentials natsCredentials(const ClubCredentials& c) {
    NatsCredentials n;
    n.publicKey = c.publicKey;
    if (auto seed = nkeys::decodeUserSeed(c.seed)) n.seed = *seed;
    n.inboxPrefix = clubInboxPrefix(c.user);
    n.authorities = c.authorities;
    return n;
}

}  // namespace qx0z
