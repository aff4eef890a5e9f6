// Encoding and checking the club's messages.
#include "log/club_message.h"

#include <charconv>
#include <vector>

#include "log/log_header.h"

namespace qx0z {

namespace {

constexpr std::string_view loggedWord = "LOG", deletedWord = "DEL", parametersWord = "PAR";

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isCallChar(char c) { return isUpper(c) || isDigit(c) || c == '/'; }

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

// Splits off the first `count` blank-separated words; the rest of the text stays whole
// (the parameters' header may hold any byte).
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

}  // namespace

bool isStationName(std::string_view name) {
    if (name.empty() || name.size() > stationNameMaxLength) return false;
    for (char c : name)
        if (!isUpper(c) && !isDigit(c)) return false;
    return true;
}

std::string clubSubject(std::string_view station) { return std::string(clubSubjectPrefix) + std::string(station); }

EncodedClubMessage encodeClubMessage(const ClubMessage& m) {
    EncodedClubMessage out;
    out.subject = clubSubject(m.station);
    std::string serial = std::to_string(m.serial);
    switch (m.kind) {
    case ClubMessageKind::logged:
        out.id = m.station + "." + serial;
        out.payload = std::string(loggedWord) + " " + serial + " " + m.code + " " + m.call + " " + m.hhmm;
        break;
    case ClubMessageKind::deleted:
        out.id = m.station + ".del." + serial;
        out.payload = std::string(deletedWord) + " " + serial;
        break;
    case ClubMessageKind::parameters: {
        out.id = m.station + "." + serial;
        LogText header = makeEmptyLogText();
        buildLogHeader(header, m.parameters, BandModeCounts{});
        out.payload = std::string(parametersWord) + " " + serial + " " + header;
        break;
    }
    }
    return out;
}

std::optional<ClubMessage> decodeClubMessage(std::string_view subject, std::string_view payload) {
    if (subject.substr(0, clubSubjectPrefix.size()) != clubSubjectPrefix) return std::nullopt;
    std::string_view name = subject.substr(clubSubjectPrefix.size());
    if (!isStationName(name)) return std::nullopt;

    ClubMessage m;
    m.station = std::string(name);
    std::string_view rest;
    std::vector<std::string_view> w = words(payload, 2, rest);
    if (w.size() < 2) return std::nullopt;
    std::optional<std::uint64_t> serial = parseSerial(w[1]);
    if (!serial) return std::nullopt;
    m.serial = *serial;

    // One way to write each message: no blank after the last word.
    if (w[0] != parametersWord && payload.back() == ' ') return std::nullopt;
    if (w[0] == loggedWord) {
        std::string_view tail;
        std::vector<std::string_view> f = words(rest, 3, tail);
        if (f.size() != 3 || !tail.empty()) return std::nullopt;
        if (f[0].size() != 1 || f[0][0] < 'A' || f[0][0] > 'P') return std::nullopt;
        if (f[1].empty() || f[1].size() > 9) return std::nullopt;
        for (char c : f[1])
            if (!isCallChar(c)) return std::nullopt;
        if (!validHhmm(f[2])) return std::nullopt;
        m.kind = ClubMessageKind::logged;
        m.code = f[0][0];
        m.call = f[1];
        m.hhmm = f[2];
        return m;
    }
    if (w[0] == deletedWord) {
        if (!rest.empty()) return std::nullopt;
        m.kind = ClubMessageKind::deleted;
        return m;
    }
    if (w[0] == parametersWord) {
        if (rest.size() != LOG_HEADER_LENGTH) return std::nullopt;
        std::optional<LogHeaderValues> header = parseLogHeader(rest, StationParameters{}.powerMultiplier);
        if (!header) return std::nullopt;
        m.kind = ClubMessageKind::parameters;
        m.parameters = header->stationParameters;
        return m;
    }
    return std::nullopt;
}

}  // namespace qx0z
