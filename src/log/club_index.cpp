// Applying the stream's messages to the club's worked index.
#include "log/club_index.h"

#include <algorithm>

namespace qx0z {

namespace {

// A slot whose record was deleted: lookups go on past it, inserts may take it.
constexpr std::uint32_t vacated = 0xFFFFFFFE;
constexpr std::size_t firstSlots = 64;

std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 33);
}

std::uint64_t callHash(std::string_view call) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (char c : call) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    return mix(h);
}

int hhmmMinutes(std::string_view hhmm) {
    if (hhmm.size() != 4) return 0;
    return ((hhmm[0] - '0') * 10 + (hhmm[1] - '0')) * 60 + (hhmm[2] - '0') * 10 + (hhmm[3] - '0');
}

std::string hhmmOf(int minutes) {
    std::string t(4, '0');
    t[0] = static_cast<char>('0' + minutes / 600);
    t[1] = static_cast<char>('0' + minutes / 60 % 10);
    t[2] = static_cast<char>('0' + minutes % 60 / 10);
    t[3] = static_cast<char>('0' + minutes % 10);
    return t;
}

}  // namespace

ClubIndex::ClubIndex(std::string ownStation, const RuleSet& rules) : own_(std::move(ownStation)), rules_(rules) {
    byKey_.slots.assign(firstSlots, none);
    byCall_.slots.assign(firstSlots, none);
}

std::uint32_t ClubIndex::stationId(std::string_view name) {
    auto found = stationIds_.find(std::string(name));
    if (found != stationIds_.end()) return found->second;
    auto id = static_cast<std::uint32_t>(stations_.size());
    stations_.emplace_back(name);
    stationIds_.emplace(std::string(name), id);
    return id;
}

std::uint64_t ClubIndex::keyHash(std::uint32_t station, std::uint64_t run, std::uint64_t serial) const {
    return mix(serial * 0x9E3779B97F4A7C15ULL ^ mix(run) ^ station);
}

std::uint32_t ClubIndex::findKey(std::uint32_t station, std::uint64_t run, std::uint64_t serial) const {
    const std::size_t mask = byKey_.slots.size() - 1;
    for (std::size_t i = keyHash(station, run, serial) & mask;; i = (i + 1) & mask) {
        std::uint32_t r = byKey_.slots[i];
        if (r == none) return none;
        const Record& rec = records_[r];
        if (rec.station == station && rec.run == run && rec.serial == serial) return r;
    }
}

std::uint32_t ClubIndex::findCall(std::string_view call) const {
    const std::size_t mask = byCall_.slots.size() - 1;
    for (std::size_t i = callHash(call) & mask;; i = (i + 1) & mask) {
        std::uint32_t r = byCall_.slots[i];
        if (r == none) return none;
        if (r != vacated && records_[r].callText() == call) return r;
    }
}

void ClubIndex::insertKey(std::uint32_t record) {
    if ((byKey_.used + 1) * 2 > byKey_.slots.size()) {
        byKey_.slots.assign(byKey_.slots.size() * 2, none);
        byKey_.used = 0;
        for (std::uint32_t r = 0; r < record; ++r) insertKey(r);
    }
    const Record& rec = records_[record];
    const std::size_t mask = byKey_.slots.size() - 1;
    std::size_t i = keyHash(rec.station, rec.run, rec.serial) & mask;
    while (byKey_.slots[i] != none) i = (i + 1) & mask;
    byKey_.slots[i] = record;
    ++byKey_.used;
}

void ClubIndex::linkCall(std::uint32_t record) {
    std::string_view call = records_[record].callText();
    if (std::uint32_t head = findCall(call); head != none) {
        std::uint32_t last = head;
        while (records_[last].nextWithCall != none) last = records_[last].nextWithCall;
        records_[last].nextWithCall = record;
        return;
    }
    if ((byCall_.used + 1) * 2 > byCall_.slots.size()) {
        // The live heads move over; vacated slots are left behind.
        std::vector<std::uint32_t> heads;
        for (std::uint32_t r : byCall_.slots)
            if (r != none && r != vacated) heads.push_back(r);
        byCall_.slots.assign(byCall_.slots.size() * 2, none);
        byCall_.used = 0;
        for (std::uint32_t r : heads) {
            const std::size_t mask = byCall_.slots.size() - 1;
            std::size_t i = callHash(records_[r].callText()) & mask;
            while (byCall_.slots[i] != none) i = (i + 1) & mask;
            byCall_.slots[i] = r;
            ++byCall_.used;
        }
    }
    const std::size_t mask = byCall_.slots.size() - 1;
    std::size_t i = callHash(call) & mask;
    while (byCall_.slots[i] != none && byCall_.slots[i] != vacated) i = (i + 1) & mask;
    if (byCall_.slots[i] == none) ++byCall_.used;
    byCall_.slots[i] = record;
}

void ClubIndex::unlinkCall(std::uint32_t record) {
    std::string_view call = records_[record].callText();
    const std::size_t mask = byCall_.slots.size() - 1;
    for (std::size_t i = callHash(call) & mask;; i = (i + 1) & mask) {
        std::uint32_t r = byCall_.slots[i];
        if (r == none) return;
        if (r == vacated || records_[r].callText() != call) continue;
        if (r == record) {
            std::uint32_t next = records_[record].nextWithCall;
            byCall_.slots[i] = next == none ? vacated : next;
        } else {
            while (records_[r].nextWithCall != record && records_[r].nextWithCall != none) r = records_[r].nextWithCall;
            if (records_[r].nextWithCall == record) records_[r].nextWithCall = records_[record].nextWithCall;
        }
        records_[record].nextWithCall = none;
        return;
    }
}

void ClubIndex::remove(std::uint32_t record) {
    Record& rec = records_[record];
    if (rec.code == 0) return;
    unlinkCall(record);
    int& count = counts_[static_cast<std::size_t>(std::max(0, bandModeIndex(rec.code, rules_)))];
    count = std::max(0, count - 1);
    --qsoCount_;
    rec.code = 0;
}

void ClubIndex::markOwn(ClubQsoKey key) {
    if (!ownKeys_.insert(key).second) return;
    auto id = stationIds_.find(own_);
    if (id == stationIds_.end()) return;
    if (std::uint32_t r = findKey(id->second, key.run, key.serial); r != none) remove(r);
}

bool ClubIndex::apply(const ClubMessage& m) {
    // Another rule set's codes mean other bands and modes.
    if (m.rules != &rules_) return false;
    if (m.station != own_) parameters_.try_emplace(m.station);
    switch (m.kind) {
    case ClubMessageKind::parameters:
        if (m.station == own_) return false;
        parameters_[m.station] = m.parameters;
        return true;
    case ClubMessageKind::logged: {
        if (m.station == own_ && ownKeys_.contains(m.key())) return false;
        int index = bandModeIndex(m.code, rules_);
        if (index < 0 || m.call.empty() || m.call.size() > Record{}.call.size()) return false;
        std::uint32_t station = stationId(m.station);
        if (findKey(station, m.run, m.serial) != none) return false;  // told before, or deleted before it came
        Record rec;
        rec.serial = m.serial;
        rec.run = m.run;
        rec.station = station;
        rec.minutes = static_cast<std::uint16_t>(hhmmMinutes(m.hhmm));
        rec.code = m.code;
        rec.callLength = static_cast<std::uint8_t>(m.call.size());
        std::copy(m.call.begin(), m.call.end(), rec.call.begin());
        records_.push_back(rec);
        auto r = static_cast<std::uint32_t>(records_.size() - 1);
        insertKey(r);
        linkCall(r);
        ++counts_[static_cast<std::size_t>(index)];
        ++qsoCount_;
        return true;
    }
    case ClubMessageKind::deleted: {
        std::uint32_t station = stationId(m.station);
        if (std::uint32_t r = findKey(station, m.targetRun, m.targetSerial); r != none) {
            if (records_[r].code == 0) return false;
            remove(r);
            return true;
        }
        // Deleted before its QSO came: the QSO, when it comes, is no news.
        Record tombstone;
        tombstone.serial = m.targetSerial;
        tombstone.run = m.targetRun;
        tombstone.station = station;
        records_.push_back(tombstone);
        insertKey(static_cast<std::uint32_t>(records_.size() - 1));
        return false;
    }
    }
    return false;
}

std::vector<ClubQso> ClubIndex::worked(std::string_view call) const {
    std::vector<ClubQso> out;
    for (std::uint32_t r = findCall(call); r != none; r = records_[r].nextWithCall) {
        const Record& rec = records_[r];
        out.push_back(ClubQso{stations_[rec.station], rec.serial, rec.code, hhmmOf(rec.minutes), rec.run});
    }
    return out;
}

const StationParameters* ClubIndex::parametersOf(std::string_view station) const {
    auto it = parameters_.find(station);
    return it == parameters_.end() || !it->second ? nullptr : &*it->second;
}

}  // namespace qx0z
