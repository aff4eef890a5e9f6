// Reading the club's stream into the board, and handing its state to the page's server.
#include "app/club_board.h"

#include <chrono>
#include <csignal>
#include <map>
#include <memory>

#include "app/board_page.h"
#include "app/club_session.h"
#include "app/start_refusal.h"
#include "log/json_text.h"
#include "platform/cp437.h"
#include "log/club_presence.h"
#include "platform/nats/nats_presence.h"
#include "platform/nats/nats_stream.h"
#include "platform/posix/signal_wait.h"
#include "platform/web/event_page_server.h"

namespace qx0z {

namespace {

// A QSO reaches the page within this of its news; news closer together go as one state.
constexpr auto publishGap = std::chrono::milliseconds(250);
// With nothing new, the state goes again this often: its minutes and hours move on.
constexpr auto refreshEvery = std::chrono::seconds(15);
constexpr std::int64_t nsPerMs = 1000 * 1000;

// Nothing from anywhere else: the page's own script and style, its own event stream.
constexpr const char* contentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// Every text from the stream goes to the page through here, and nowhere else.
std::string text(std::string_view cp437) { return jsonString(cp437ToUtf8(cp437), JsonQuoting::markupSafe); }

std::string bandModeText(char code, const RuleSet& rules) {
    int index = rules.indexOf(code);
    if (index < 0) return "null";
    return text(std::string(bandNameOf(index, rules)) + " " + std::string(modeNameOf(index, rules)));
}

// The key of a mode's count in the grid's rows: its name in small letters ("ssb").
std::string modeKey(const Mode& mode) {
    std::string key(mode.name);
    for (char& c : key) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return key;
}

std::string number(long long value) { return std::to_string(value); }

// Items joined into a JSON array.
template <class List, class Item>
std::string array(const List& list, Item item) {
    std::string out = "[";
    for (const auto& element : list) out += (out.size() > 1 ? "," : "") + item(element);
    return out + "]";
}

std::int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::string boardStateJson(const BoardState& s, const BoardLink& link) {
    std::string_view problem = link.servers == 0 ? streamProblemText(link.problem) : std::string_view();

    const RuleSet& rules = *s.rules;
    // One row a band, one count a mode, in the rule set's order; the modes name the columns.
    std::string modes = array(rules.modes, [](const Mode& mode) {
        return "{\"key\":" + text(modeKey(mode)) + ",\"name\":" + text(mode.name) + "}";
    });
    std::string grid = "[";
    for (std::size_t band = 0; band < rules.bands.size(); ++band) {
        if (band > 0) grid += ",";
        const int first = static_cast<int>(band) * rules.modeCount();
        grid += "{\"band\":" + text(bandNameOf(first, rules));
        for (int mode = 0; mode < rules.modeCount(); ++mode)
            grid += ",\"" + modeKey(rules.modeOf(first + mode)) + "\":" +
                    number(s.bandModeCounts[static_cast<std::size_t>(first + mode)]);
        grid += "}";
    }
    grid += "]";

    std::string stations = array(s.stations, [&rules](const BoardStation& st) {
        std::string liveness = st.liveness == BoardStation::Liveness::alive  ? "\"alive\""
                               : st.liveness == BoardStation::Liveness::gone ? "\"gone\""
                                                                             : "null";
        std::string clock = "null";
        if (st.clockDifferenceNs) {
            long long minutes = *st.clockDifferenceNs / nsPerMinute;
            clock = text((minutes > 0 ? "+" : "") + std::to_string(minutes) + " MIN");
        }
        return "{\"name\":" + text(st.name) + ",\"bandMode\":" + bandModeText(st.code, rules) +
               ",\"qsos\":" + number(st.qsos) + ",\"lastHour\":" + number(st.lastHour) +
               ",\"lastTen\":" + number(st.lastTenMinutes) +
               ",\"minutes\":" + (st.minutesSinceLastQso ? number(*st.minutesSinceLastQso) : "null") +
               ",\"liveness\":" + liveness + ",\"clock\":" + clock + ",\"sharesWith\":" + array(st.sharesWith, text) +
               "}";
    });
    std::string newest = array(s.newest, [&rules](const BoardQso& q) {
        std::string time = q.hhmm.size() == 4 ? q.hhmm.substr(0, 2) + ":" + q.hhmm.substr(2) : q.hhmm;
        return "{\"time\":" + text(time) + ",\"station\":" + text(q.station) + ",\"call\":" + text(q.call) +
               ",\"bandMode\":" + bandModeText(q.code, rules) + "}";
    });
    std::string hours = array(s.hours, [](const BoardHour& h) {
        return "{\"start\":" + number(h.startNs / nsPerMs) + ",\"qsos\":" + number(h.qsos) + "}";
    });
    std::string warnings = array(s.warnings, [](const BoardWarning& w) {
        static constexpr std::string_view kinds[] = {"offline", "shared", "parameters", "clock"};
        return "{\"kind\":" + text(kinds[static_cast<int>(w.kind)]) + ",\"text\":" + text(w.text) + "}";
    });
    const StationParameters& p = s.parameters;
    return "{\"servers\":" + number(link.servers) + ",\"problem\":" + text(problem) +
           ",\"reading\":" + (link.reading ? "true" : "false") + ",\"call\":" + text(p.ownCall) +
           ",\"category\":" + text(p.category) + ",\"powerClass\":" + text(p.powerClass) +
           ",\"total\":" + number(s.qsoTotal) + ",\"score\":" + number(s.claimedScore) +
           ",\"lastHour\":" + number(s.lastHour) + ",\"modes\":" + modes + ",\"grid\":" + grid + ",\"stations\":" + stations +
           ",\"newest\":" + newest + ",\"hours\":" + hours + ",\"warnings\":" + warnings + "}";
}

int runClubBoard(NatsStreamSettings club, const std::string& address, int port, const RuleSet& rules,
                 std::FILE* out) {
    // Before any thread starts, so that the ending signals come here alone. A page that
    // goes away while it is written to must not end the board.
    SignalWait waiting;
    std::signal(SIGPIPE, SIG_IGN);
    std::unique_ptr<EventPageServer> server;
    try {
        server = std::make_unique<EventPageServer>(EventPageSettings{
            address,
            port,
            {{"/", "text/html; charset=utf-8", boardPageHtml},
             {"/board.css", "text/css; charset=utf-8", boardPageStyle},
             {"/board.js", "text/javascript; charset=utf-8", boardPageScript},
             {"/icon.svg", "image/svg+xml", boardPageIcon}},
            "/events",
            contentSecurityPolicy,
        });
    } catch (const WebListenError& failure) {
        return refuseStart("the board cannot listen on " + address + " port " + std::to_string(port) + " (" +
                               failure.what() + ")",
                           "give --board another [ADDRESS:]PORT", exitBoardCannotListen);
    }
    std::string host = address.find(':') != std::string::npos ? "[" + address + "]" : address;
    std::fprintf(out, "qx0z: the club's board is at http://%s:%d/%s\n", host.c_str(), server->port(),
                 address == "0.0.0.0" || address == "::" ? " (on every address of this machine)" : "");
    std::fflush(out);

    club.clientName = "qx0z board";
    club.createsStream = false;  // a reader: a station or the organiser makes it
    {
        // The stations' presence, on a connection of its own; a reader puts nothing.
        NatsPresence presence(club, "", [&waiting] { waiting.wake(); });
        NatsStream stream(std::move(club), [&waiting] { waiting.wake(); });
        ClubBoard board(rules);
        StreamClock clock;
        struct Heard {
            std::optional<PresenceRecord> record;
            std::int64_t createdNs = 0;
        };
        std::map<std::string, Heard, std::less<>> heard;
        BoardLink link;
        std::uint64_t seen = 0, streamLast = 0, pending = 0;
        auto lastPublish = std::chrono::steady_clock::now() - publishGap;
        bool changed = true;
        for (;;) {
            auto now = std::chrono::steady_clock::now();
            if (changed && now - lastPublish >= publishGap) {
                link.reading = seen < streamLast || pending > 0;
                // Alive while its record has not expired by the servers' clock.
                std::optional<std::int64_t> serverNow = clock.now(steadyNs());
                for (const auto& [name, h] : heard) {
                    if (!h.record) {
                        board.setPresence(name, std::nullopt);
                        continue;
                    }
                    StationPresence p;
                    p.alive = serverNow && *serverNow - h.createdNs < presenceLifetimeNs;
                    p.code = h.record->code;
                    p.clockDifferenceNs = h.record->clockMs * nsPerMs - h.createdNs;
                    board.setPresence(name, p);
                }
                server->publish(boardStateJson(board.state(clock.now(steadyNs())), link));
                lastPublish = now;
                changed = false;
            }
            auto until = lastPublish + (changed ? std::chrono::duration_cast<std::chrono::nanoseconds>(publishGap)
                                                : std::chrono::duration_cast<std::chrono::nanoseconds>(refreshEvery));
            auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
            SignalWait::Outcome outcome = waiting.wait(std::max(limit, std::chrono::milliseconds(0)));
            if (outcome == SignalWait::Outcome::signalled) break;
            if (outcome == SignalWait::Outcome::timedOut) changed = true;
            for (PresenceNews& news : presence.takeNews()) {
                changed = true;
                if (news.kind != PresenceNews::Kind::entry) continue;
                clock.observe(news.createdNs, steadyNs());
                std::optional<PresenceRecord> record =
                    news.removed ? std::nullopt : decodePresence(news.key, news.value);
                // Only a record this program would put brings a station onto the page; a
                // removal or a record that is none takes a known one's presence away.
                if (record)
                    heard[news.key] = Heard{record, news.createdNs};
                else if (auto it = heard.find(news.key); it != heard.end())
                    it->second = Heard{std::nullopt, news.createdNs};
            }
            for (StreamNews& news : stream.takeNews()) {
                changed = true;
                if (news.kind == StreamNews::Kind::link) {
                    link.servers = news.servers;
                    link.problem = news.problem;
                    if (news.servers > 0) streamLast = std::max(streamLast, news.lastSequence);
                } else if (news.kind == StreamNews::Kind::message) {
                    seen = std::max(seen, news.sequence);
                    pending = news.pending;
                    if (news.storedAt != 0) clock.observe(news.storedAt, steadyNs());
                    if (auto m = readClubMessage(news.subject, news.payload, &rules).message)
                        board.apply(*m, news.storedAt);
                }
            }
        }
        server.reset();
    }
    NatsStream::closeLibrary();
    return 0;
}

}  // namespace qx0z
