// Puts stations' QSOs on a club's stream through the program's own stream code, for the
// end-to-end tests that need hundreds of them: typing each into a pane would take minutes.
// Reads lines from standard input, one message each, and returns once the stream has
// stored them all:
//   PAR STATION OWNCALL                    the station's parameters, with that own call
//   LOG STATION SERIAL CODE CALL HHMM [YYYYMMDD CLASS SECTION]
//                                          a QSO, with its date and exchange under rules that have one
//   RULES NAME                             the messages after it of that rule set (classic first)
// With a credentials file of --club-server's it meets the servers as that station.
// Usage: qx0z_club_feed URL [CREDENTIALS]
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>

#include "app/club_credentials.h"
#include "log/club_message.h"
#include "log/rule_set.h"
#include "platform/posix/posix_file_system.h"
#include "platform/nats/nats_stream.h"

namespace qx0z {
namespace {

constexpr auto storeLimit = std::chrono::seconds(60);

int run(const std::string& url, const std::string& credentials) {
    NatsStreamSettings settings{{url}, "qx0z club feed", std::string(clubStreamName), std::string(clubSubjects)};
    if (!credentials.empty()) {
        ParsedCredentials parsed = parseCredentials(readPlainFile(credentials, 1 << 16));
        if (!parsed.credentials) {
            std::fprintf(stderr, "club-feed: %s: %s\n", credentials.c_str(), parsed.error.c_str());
            return 2;
        }
        settings.credentials = natsCredentials(*parsed.credentials);
        settings.createsStream = false;
    }
    std::mutex mutex;
    std::condition_variable woken;
    bool news = false;
    int sent = 0, stored = 0;
    {
        NatsStream stream(std::move(settings), [&] {
            std::lock_guard lock(mutex);
            news = true;
            woken.notify_all();
        });
        std::string line;
        const RuleSet* rules = &classicRules;
        while (std::getline(std::cin, line)) {
            std::istringstream words(line);
            std::string kind;
            ClubMessage m;
            words >> kind >> m.station;
            m.rules = rules;
            if (kind == "RULES") {
                rules = ruleSetNamed(m.station);
                if (rules == nullptr) {
                    std::fprintf(stderr, "club-feed: no rules '%s'\n", m.station.c_str());
                    return 2;
                }
                continue;
            }
            if (kind == "PAR") {
                m.kind = ClubMessageKind::parameters;
                words >> m.parameters.ownCall;
                m.serial = 0;
            } else if (kind == "LOG") {
                m.kind = ClubMessageKind::logged;
                words >> m.serial >> m.code >> m.call >> m.hhmm;
                if (rules->exchange) words >> m.detail.date >> m.detail.qsoClass >> m.detail.section;
            } else {
                continue;
            }
            if (!words && !words.eof()) {
                std::fprintf(stderr, "club-feed: cannot read '%s'\n", line.c_str());
                return 2;
            }
            EncodedClubMessage e = encodeClubMessage(m);
            stream.send({e.subject, e.id, e.payload});
            ++sent;
        }
        auto deadline = std::chrono::steady_clock::now() + storeLimit;
        while (stored < sent) {
            for (const StreamNews& n : stream.takeNews())
                if (n.kind == StreamNews::Kind::acknowledged) ++stored;
            std::unique_lock lock(mutex);
            if (stored < sent && !woken.wait_until(lock, deadline, [&] { return news; })) break;
            news = false;
        }
    }
    NatsStream::closeLibrary();
    if (stored < sent) {
        std::fprintf(stderr, "club-feed: the stream stored %d of %d messages\n", stored, sent);
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace qx0z

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: qx0z_club_feed URL [CREDENTIALS] < MESSAGES\n");
        return 2;
    }
    return qx0z::run(argv[1], argc == 3 ? argv[2] : "");
}
