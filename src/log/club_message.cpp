// Encoding and checking the club's messages.
#include "log/club_message.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "log/club_run.h"
#include "log/log_header.h"

namespace qx0z {

namespace {

constexpr std::string_view version = "2";
constexpr std::string_view loggedWord = "LOG", deletedWord = "DEL", parametersWord = "PAR";
// The largest message of each kind this program writes, with room to spare: a QSO or a
// deletion is a line of words, the parameters a log header and the words before it.
constexpr std::size_t mostQsoBytes = 160, mostParametersBytes = LOG_HEADER_LENGTH + 120;
constexpr std::size_t mostCallLength = 9;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isCallChar(char c) { return isUpper(c) || isDigit(c) || c == '/'; }
bool isControl(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

std::optional<std::uint64_t> parseSerial(std::string_view text) {
    if (text.empty() || text.size() > 19 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool validHhmm(std::string_view t) {
    if (t.size() != 4) return false;
    for (char c : t)
        if (!isDigit(c)) return false;
    return (t[0] - '0') * 10 + (t[1] - '0') < 24 && (t[2] - '0') * 10 + (t[3] - '0') < 60;
}

bool validCall(std::string_view call) {
    return !call.empty() && call.size() <= mostCallLength && std::all_of(call.begin(), call.end(), isCallChar);
}

// Splits off the first `count` blank-separated words; the rest of the text stays whole
// (the parameters' header may hold blanks).
std::vector<std::string_view> words(std::string_view text, std::size_t count, std::string_view& rest) {
    std::vector<std::string_view> out;
    while (out.size() < count) {
        std::size_t blank = text.find(' ');
        out.push_back(text.substr(0, blank));
        if (blank == std::string_view::npos) {
            text = {};
            break;
        }
        text.remove_prefix(blank + 1);
    }
    rest = text;
    return out;
}

// Exactly `count` words, and nothing after them.
std::optional<std::vector<std::string_view>> allWords(std::string_view text, std::size_t count) {
    if (!text.empty() && text.back() == ' ') return std::nullopt;
    std::string_view tail;
    std::vector<std::string_view> w = words(text, count, tail);
    if (w.size() != count || !tail.empty()) return std::nullopt;
    for (std::string_view word : w)
        if (word.empty()) return std::nullopt;
    return w;
}

// The QSO's fields after the header words: its code, call and time, and the detail a rule
// set with an exchange keeps.
bool readQso(std::string_view rest, const RuleSet& rules, ClubMessage& m) {
    auto f = allWords(rest, rules.exchange ? 6 : 3);
    if (!f) return false;
    std::string_view code = (*f)[0];
    if (code.size() != 1 || rules.indexOf(code[0]) < 0) return false;
    if (!validCall((*f)[1]) || !validHhmm((*f)[2])) return false;
    m.kind = ClubMessageKind::logged;
    m.code = code[0];
    m.call = (*f)[1];
    m.hhmm = (*f)[2];
    if (!rules.exchange) return true;
    Exchange exchange;
    if (readExchange(std::string((*f)[4]) + " " + std::string((*f)[5]), rules, exchange) != ExchangeVerdict::accepted ||
        exchange.qsoClass != (*f)[4] || exchange.section != (*f)[5])
        return false;
    m.detail = QsoDetail{std::string((*f)[3]), exchange.qsoClass, exchange.section, std::nullopt};
    return detailMalformation(detailRecord(m.detail)).empty();
}

bool oneOf(std::span<const std::string_view> list, std::string_view text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// The parameters of a header whose choices are those of the PARAMETERS screen of `rules`.
// The own call is left as any header may hold it (no control byte comes this far): the
// screens and the board show it as text.
bool readParameters(std::string_view header, const RuleSet& rules, ClubMessage& m) {
    if (header.size() != LOG_HEADER_LENGTH) return false;
    std::optional<LogHeaderValues> values = parseLogHeader(header, StationParameters{}.powerMultiplier, rules);
    if (!values) return false;
    const StationParameters& p = values->stationParameters;
    if (!p.contestYear.empty() &&
        (p.contestYear.size() != 4 || !std::all_of(p.contestYear.begin(), p.contestYear.end(), isDigit)))
        return false;
    if (!rules.keepsUtc() && !oneOf(rules.timeZones, p.timeZone)) return false;
    if (!oneOf(rules.categories, p.category) || rules.multiplierOf(p.powerClass) == 0) return false;
    if (p.transmitters < 0 || p.transmitters > rules.mostTransmitters) return false;
    if (!p.section.empty() && !rules.knowsSection(p.section)) return false;
    m.kind = ClubMessageKind::parameters;
    m.parameters = p;
    return true;
}

ClubDecoding refused(ClubRefusal refusal) { return {std::nullopt, refusal, nullptr}; }

// "LOG serial code call hhmm", "DEL serial", "PAR serial header": the club's first form.
ClubDecoding readFirstForm(std::string_view payload, ClubMessage m) {
    std::string_view rest;
    std::vector<std::string_view> w = words(payload, 2, rest);
    if (w.size() < 2) return refused(ClubRefusal::malformed);
    std::optional<std::uint64_t> serial = parseSerial(w[1]);
    if (!serial) return refused(ClubRefusal::malformed);
    m.serial = *serial;
    bool ok = false;
    if (w[0] == loggedWord) {
        ok = readQso(rest, classicRules, m);
    } else if (w[0] == deletedWord) {
        ok = rest.empty() && payload.back() != ' ';
        m.kind = ClubMessageKind::deleted;
        m.targetSerial = m.serial;
    } else if (w[0] == parametersWord) {
        ok = readParameters(rest, classicRules, m);
    }
    if (!ok) return refused(ClubRefusal::malformed);
    return {std::move(m), ClubRefusal::none, nullptr};
}

std::string_view kindWord(ClubMessageKind kind) {
    switch (kind) {
        case ClubMessageKind::logged:
            return loggedWord;
        case ClubMessageKind::deleted:
            return deletedWord;
        case ClubMessageKind::parameters:
            return parametersWord;
    }
    return {};
}

}  // namespace

bool isStationName(std::string_view name) {
    if (name.empty() || name.size() > stationNameMaxLength) return false;
    for (char c : name)
        if (!isUpper(c) && !isDigit(c)) return false;
    return true;
}

std::string clubSubject(std::string_view station) { return std::string(clubSubjectPrefix) + std::string(station); }

EncodedClubMessage encodeClubMessage(const ClubMessage& m) {
    const RuleSet& rules = m.rules != nullptr ? *m.rules : classicRules;
    EncodedClubMessage out;
    out.subject = clubSubject(m.station);
    std::string run = runIdText(m.run), serial = std::to_string(m.serial);
    out.id = m.station + "." + run + "." + serial;
    out.payload = std::string(version) + " " + std::string(kindWord(m.kind)) + " " + m.station + " " + run + " " +
                  serial + " " + std::string(rules.name) + " ";
    switch (m.kind) {
    case ClubMessageKind::logged:
        out.payload += std::string(1, m.code) + " " + m.call + " " + m.hhmm;
        if (rules.exchange) out.payload += " " + m.detail.date + " " + m.detail.qsoClass + " " + m.detail.section;
        break;
    case ClubMessageKind::deleted:
        out.payload += runIdText(m.targetRun) + " " + std::to_string(m.targetSerial);
        break;
    case ClubMessageKind::parameters: {
        LogText header = makeEmptyLogText(rules);
        buildLogHeader(header, m.parameters, BandModeCounts{}, rules);
        out.payload += header;
        break;
    }
    }
    return out;
}

ClubDecoding readClubMessage(std::string_view subject, std::string_view payload, const RuleSet* expected) {
    if (subject.substr(0, clubSubjectPrefix.size()) != clubSubjectPrefix) return refused(ClubRefusal::notTheClubs);
    if (payload.size() > mostParametersBytes) return refused(ClubRefusal::tooLarge);
    if (std::any_of(payload.begin(), payload.end(), isControl)) return refused(ClubRefusal::controlByte);
    std::string_view name = subject.substr(clubSubjectPrefix.size());
    if (!isStationName(name)) return refused(ClubRefusal::malformed);

    ClubMessage m;
    m.station = std::string(name);
    std::string_view rest;
    std::vector<std::string_view> w = words(payload, 6, rest);
    if (w.empty() || w[0] != version) {
        if (!w.empty() && w[0] != parametersWord && payload.size() > mostQsoBytes)
            return refused(ClubRefusal::tooLarge);
        ClubDecoding first = readFirstForm(payload, std::move(m));
        if (first.message && expected != nullptr && expected != &classicRules)
            return {std::nullopt, ClubRefusal::otherRules, &classicRules};
        return first;
    }
    if (w.size() < 6) return refused(ClubRefusal::malformed);
    const std::string_view kind = w[1];
    if (kind != parametersWord && payload.size() > mostQsoBytes) return refused(ClubRefusal::tooLarge);
    std::optional<std::uint64_t> run = parseRunId(w[3]);
    std::optional<std::uint64_t> serial = parseSerial(w[4]);
    if (!run || !serial || !isStationName(w[2])) return refused(ClubRefusal::malformed);
    // Whoever may write on a subject writes as its station only.
    if (w[2] != name) return refused(ClubRefusal::otherStation);
    const RuleSet* rules = ruleSetNamed(w[5]);
    if (rules == nullptr) return refused(ClubRefusal::otherRules);
    if (expected != nullptr && rules != expected) return {std::nullopt, ClubRefusal::otherRules, rules};
    m.run = *run;
    m.serial = *serial;
    m.rules = rules;
    bool ok = false;
    if (kind == loggedWord) {
        ok = readQso(rest, *rules, m);
    } else if (kind == deletedWord) {
        auto f = allWords(rest, 2);
        std::optional<std::uint64_t> targetRun = f ? parseRunId((*f)[0]) : std::nullopt;
        std::optional<std::uint64_t> targetSerial = f ? parseSerial((*f)[1]) : std::nullopt;
        ok = targetRun && targetSerial;
        if (ok) {
            m.kind = ClubMessageKind::deleted;
            m.targetRun = *targetRun;
            m.targetSerial = *targetSerial;
        }
    } else if (kind == parametersWord) {
        ok = readParameters(rest, *rules, m);
    }
    if (!ok) return refused(ClubRefusal::malformed);
    return {std::move(m), ClubRefusal::none, nullptr};
}

std::optional<ClubMessage> decodeClubMessage(std::string_view subject, std::string_view payload) {
    return readClubMessage(subject, payload).message;
}

std::string shownSubjectStation(std::string_view subject) {
    if (subject.substr(0, clubSubjectPrefix.size()) == clubSubjectPrefix)
        subject.remove_prefix(clubSubjectPrefix.size());
    std::string shown;
    for (char c : subject.substr(0, 12)) {
        auto byte = static_cast<unsigned char>(c);
        shown += byte > 0x20 && byte < 0x7F ? c : '?';
    }
    return shown;
}

}  // namespace qx0z
