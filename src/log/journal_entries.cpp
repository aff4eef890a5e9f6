// Framing, payloads and replay of the journal's entries.
#include "log/journal_entries.h"

#include <array>

#include "log/remove_record.h"

namespace qx0z::journal {

namespace {

constexpr std::array<std::uint32_t, 256> crcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

// Little-endian fields, strings with a 32-bit length in front.
class Writer {
public:
    Writer& u8(int v) {
        out_ += static_cast<char>(v & 0xFF);
        return *this;
    }
    Writer& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out_ += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    Writer& i64(std::int64_t v) {
        auto u = static_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i) out_ += static_cast<char>((u >> (8 * i)) & 0xFF);
        return *this;
    }
    Writer& i32(int v) { return u32(static_cast<std::uint32_t>(v)); }
    Writer& text(std::string_view s) {
        u32(static_cast<std::uint32_t>(s.size()));
        out_ += s;
        return *this;
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

// Reads what Writer wrote; any read past the end makes `ok` false for good.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return ok_ && at_ == in_.size(); }
    int u8() {
        if (!need(1)) return 0;
        return static_cast<unsigned char>(in_[at_++]);
    }
    std::uint32_t u32() {
        if (!need(4)) return 0;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<unsigned char>(in_[at_++])} << (8 * i);
        return v;
    }
    std::int64_t i64() {
        if (!need(8)) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= std::uint64_t{static_cast<unsigned char>(in_[at_++])} << (8 * i);
        return static_cast<std::int64_t>(v);
    }
    int i32() { return static_cast<int>(u32()); }
    std::string text() {
        std::uint32_t n = u32();
        if (!need(n)) return {};
        std::string s(in_.substr(at_, n));
        at_ += n;
        return s;
    }

private:
    bool need(std::size_t n) {
        if (ok_ && in_.size() - at_ >= n) return true;
        ok_ = false;
        return false;
    }
    std::string_view in_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

std::uint32_t readU32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    return v;
}

void writeParameters(Writer& w, const StationParameters& p, const RuleSet& rules) {
    w.text(p.ownCall).text(p.contestYear).text(p.timeZone).text(p.category).text(p.powerClass);
    w.i32(p.powerMultiplier);
    for (int k = 0; k < rules.bonusClaimCount(); ++k) w.i32(p.bonusClaims[static_cast<std::size_t>(k)]);
    w.i32(p.bonusTotal);
    if (rules.exchange) w.i32(p.transmitters).text(p.section);
}

StationParameters readParameters(Reader& r, const RuleSet& rules) {
    StationParameters p;
    p.ownCall = r.text();
    p.contestYear = r.text();
    p.timeZone = r.text();
    p.category = r.text();
    p.powerClass = r.text();
    p.powerMultiplier = r.i32();
    for (int k = 0; k < rules.bonusClaimCount(); ++k) p.bonusClaims[static_cast<std::size_t>(k)] = r.i32();
    p.bonusTotal = r.i32();
    if (rules.exchange) {
        p.transmitters = r.i32();
        p.section = r.text();
    }
    return p;
}

ScreenPos readMarker(Reader& r) {
    ScreenPos pos;
    pos.row = r.u8();
    pos.col = r.u8();
    return pos;
}

// What each kind does to the state; a kind missing here is skipped by replay.
using Applier = bool (*)(JournalState&, Reader&);

bool applySnapshot(JournalState& s, Reader& r) {
    const RuleSet& rules = *s.rules;
    JournalState next;
    next.rules = s.rules;
    next.log.logText = r.text();
    for (int k = 0; k < rules.bandModeCount(); ++k) next.log.bandModeCounts[static_cast<std::size_t>(k)] = r.i32();
    next.log.qsoTotal = r.i32();
    next.log.currentBandMode = static_cast<char>(r.u8());
    next.log.bandModeMarker = readMarker(r);
    next.stationParameters = readParameters(r, rules);
    next.displayMode = r.u8();
    next.soundEnabled = r.u8() != 0;
    next.lastFileName = r.text();
    next.clockOffsetMs = r.i64();
    next.unsaved = r.u8() != 0;
    if (rules.detailLength > 0) next.log.details = r.text();
    if (!r.atEnd()) return false;
    s = std::move(next);
    return true;
}

bool applyQsoLogged(JournalState& s, Reader& r) {
    const RuleSet& rules = *s.rules;
    std::string record = r.text();
    std::string detail = rules.detailLength > 0 ? r.text() : std::string();
    if (!r.atEnd() || record.size() != QSO_RECORD_LENGTH || detail.size() != rules.detailLength) return false;
    s.log.logText += record;
    s.log.details += detail;
    int k = rules.indexOf(record[0]);
    if (k >= 0) ++s.log.bandModeCounts[static_cast<std::size_t>(k)];
    recomputeQsoTotal(s.log);
    s.unsaved = true;
    return true;
}

bool applyQsoRemoved(JournalState& s, Reader& r) {
    std::size_t position = r.u32();
    if (!r.atEnd()) return false;
    if (!removeQsoAt(s.log, position, *s.rules)) return false;
    s.unsaved = true;
    return true;
}

bool applyParameters(JournalState& s, Reader& r) {
    StationParameters p = readParameters(r, *s.rules);
    if (!r.atEnd()) return false;
    s.stationParameters = std::move(p);
    s.unsaved = true;
    return true;
}

bool applyClock(JournalState& s, Reader& r) {
    std::int64_t offset = r.i64();
    if (!r.atEnd()) return false;
    s.clockOffsetMs = offset;
    return true;
}

bool applyBandMode(JournalState& s, Reader& r) {
    char code = static_cast<char>(r.u8());
    ScreenPos marker = readMarker(r);
    if (!r.atEnd()) return false;
    s.log.currentBandMode = code;
    s.log.bandModeMarker = marker;
    return true;
}

bool applyDisplay(JournalState& s, Reader& r) {
    int mode = r.u8();
    if (!r.atEnd()) return false;
    s.displayMode = mode;
    return true;
}

bool applySound(JournalState& s, Reader& r) {
    int on = r.u8();
    if (!r.atEnd()) return false;
    s.soundEnabled = on != 0;
    return true;
}

// The journal follows the rules the program runs by, or it is not this program's to read.
bool applyRuleSet(JournalState& s, Reader& r) {
    std::string code = r.text();
    return r.atEnd() && code == s.rules->code;
}

struct KindRule {
    std::uint8_t kind;
    Applier apply;
};
constexpr KindRule kindRules[] = {
    {snapshot, applySnapshot},     {qsoLogged, applyQsoLogged}, {qsoRemoved, applyQsoRemoved},
    {parameters, applyParameters}, {clockSet, applyClock},      {bandMode, applyBandMode},
    {display, applyDisplay},       {sound, applySound},        {ruleSet, applyRuleSet},
};

}  // namespace

std::uint32_t checksum(std::string_view bytes, std::uint32_t crc) {
    crc = ~crc;
    for (char c : bytes) crc = crcTable[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::string header() {
    std::string h(magic);
    h += static_cast<char>(formatVersion);
    return h;
}

void appendEntry(std::string& out, std::uint8_t kind, std::string_view payload) {
    std::size_t start = out.size();
    out.reserve(start + framingLength + payload.size());
    out += Writer().u32(static_cast<std::uint32_t>(payload.size())).u8(kind).take();
    out += payload;
    std::uint32_t crc = checksum(std::string_view(out).substr(start + 4));
    out += Writer().u32(crc).take();
}

std::string encodeEntry(std::uint8_t kind, std::string_view payload) {
    std::string out;
    appendEntry(out, kind, payload);
    return out;
}

Decoded decode(std::string_view bytes) {
    Decoded d;
    if (bytes.empty()) return d;
    if (bytes.size() < headerLength || bytes.substr(0, magic.size()) != magic ||
        static_cast<std::uint8_t>(bytes[magic.size()]) != formatVersion) {
        d.status = ReadStatus::notJournal;
        return d;
    }
    std::size_t at = headerLength;
    while (at < bytes.size()) {
        std::size_t left = bytes.size() - at;
        if (left < framingLength) {
            d.status = ReadStatus::tornTail;
            return d;
        }
        std::uint32_t length = readU32(bytes, at);
        if (length > maxPayloadLength || length > left - framingLength) {
            // A length that runs past the end is what a write cut short leaves.
            d.status = length > maxPayloadLength ? ReadStatus::damaged : ReadStatus::tornTail;
            return d;
        }
        std::string_view body = bytes.substr(at + 4, 1 + length);
        std::size_t end = at + framingLength + length;
        if (checksum(body) != readU32(bytes, at + 5 + length)) {
            d.status = end == bytes.size() ? ReadStatus::tornTail : ReadStatus::damaged;
            return d;
        }
        d.entries.push_back({static_cast<std::uint8_t>(body[0]), std::string(body.substr(1))});
        at = end;
    }
    d.status = ReadStatus::complete;
    return d;
}

std::string journalStart(const RuleSet& rules) {
    // The classic rules are those of every journal written before there were others.
    if (rules.code == classicRules.code) return header();
    return header() + encodeEntry(ruleSet, ruleSetPayload(rules));
}

const RuleSet* ruleSetOfJournal(const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) {
        if (entry.kind != ruleSet) continue;
        Reader r(entry.payload);
        std::string code = r.text();
        return r.atEnd() ? ruleSetOfCode(code) : nullptr;
    }
    return &classicRules;
}

bool holdsChanges(const std::vector<Entry>& entries) {
    for (const Entry& entry : entries)
        if (entry.kind != ruleSet) return true;
    return false;
}

std::string qsoLoggedPayload(std::string_view record, std::string_view detail) {
    Writer w;
    w.text(record);
    if (!detail.empty()) w.text(detail);
    return w.take();
}

std::string ruleSetPayload(const RuleSet& rules) { return Writer().text(rules.code).take(); }

std::string qsoRemovedPayload(std::size_t position) {
    return Writer().u32(static_cast<std::uint32_t>(position)).take();
}

std::string parametersPayload(const StationParameters& params, const RuleSet& rules) {
    Writer w;
    writeParameters(w, params, rules);
    return w.take();
}

std::string clockPayload(std::int64_t offsetMs) { return Writer().i64(offsetMs).take(); }

std::string bandModePayload(char code, ScreenPos marker) {
    return Writer().u8(code).u8(marker.row).u8(marker.col).take();
}

std::string byteSwitchPayload(int value) { return Writer().u8(value).take(); }

std::string snapshotPayload(const JournalState& s) {
    const RuleSet& rules = *s.rules;
    Writer w;
    w.text(s.log.logText);
    for (int k = 0; k < rules.bandModeCount(); ++k) w.i32(s.log.bandModeCounts[static_cast<std::size_t>(k)]);
    w.i32(s.log.qsoTotal).u8(s.log.currentBandMode).u8(s.log.bandModeMarker.row).u8(s.log.bandModeMarker.col);
    writeParameters(w, s.stationParameters, rules);
    w.u8(s.displayMode).u8(s.soundEnabled ? 1 : 0).text(s.lastFileName).i64(s.clockOffsetMs);
    w.u8(s.unsaved ? 1 : 0);
    if (rules.detailLength > 0) w.text(s.log.details);
    return w.take();
}

bool isStateKind(std::uint8_t kind) {
    for (const KindRule& rule : kindRules)
        if (rule.kind == kind) return true;
    return false;
}

bool apply(JournalState& state, const Entry& entry) {
    for (const KindRule& rule : kindRules) {
        if (rule.kind != entry.kind) continue;
        Reader r(entry.payload);
        return rule.apply(state, r) && r.ok();
    }
    return true;
}

std::optional<JournalState> replay(const std::vector<Entry>& entries, JournalState start) {
    for (const Entry& entry : entries)
        if (!apply(start, entry)) return std::nullopt;
    return start;
}

}  // namespace qx0z::journal
