// Arbitrary bytes as a log file of today's rules, both as they come and made into the
// shape of one (header, records, details): the reader of its two lines, the header of
// today's layout, the detail records and the check over them; a log that loads saves and
// loads again as itself, and the journal rebuilds it through a snapshot after a QSO is
// logged and one removed, its details staying beside their records.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "log/journal_entries.h"
#include "log/log_check.h"
#include "log/log_file.h"
#include "log/log_header.h"
#include "log/qso_details.h"
#include "log/remove_record.h"

#include "fuzz_check.h"

namespace {

using namespace qx0z;

using fuzz::check;

const RuleSet& rules = currentRules;
constexpr std::size_t room = 1 << 20;

// Whatever a detail record holds, its fields read and its exchange is judged.
void readDetails(std::string_view details) {
    for (std::size_t at = 0; at < details.size(); at += qsoDetailLength) {
        std::string_view record = details.substr(at, qsoDetailLength);
        QsoDetail d = readDetail(record);
        check(d.date.size() <= 8 && d.qsoClass.size() <= 3 && d.section.size() <= 3);
        if (detailMalformation(record).empty()) check(detailRecord(d) == record);
        Exchange e;
        (void)readExchange(d.qsoClass + " " + d.section, rules, e);
    }
}

// The bytes in the shape of a file of today's rules, so that most inputs get past the
// signature and the count of the details: the header's fields first, then records and
// as many detail records, the line ends kept out of both lines.
std::string shapedAsALog(std::string_view input) {
    auto clean = [](std::string text) {
        for (char& c : text)
            if (c == '\r' || c == endOfFileMark) c = 'x';
        return text;
    };
    std::string line = clean(std::string(input.substr(0, LOG_HEADER_LENGTH - 4)));
    line.resize(LOG_HEADER_LENGTH - 4, 'x');
    line += rules.code;
    input.remove_prefix(std::min(input.size(), LOG_HEADER_LENGTH - 4));
    std::size_t qsos = input.size() / (QSO_RECORD_LENGTH + qsoDetailLength);
    std::string records = clean(std::string(input.substr(0, qsos * QSO_RECORD_LENGTH)));
    for (std::size_t at = 1; at < records.size(); at += QSO_RECORD_LENGTH) records[at] = '>';
    std::string details = clean(std::string(input.substr(qsos * QSO_RECORD_LENGTH, qsos * qsoDetailLength)));
    return logFileBytes(line + records, details, rules);
}

void fuzzFile(std::string_view bytes) {
    if (std::optional<std::string_view> line = logFileLine(bytes))
        if (auto details = logFileDetailLine(bytes, line->size())) readDetails(*details);

    LogFileRead read = readLogFileBytes(bytes, room, 2, rules);
    if (read.problem != LogFileRead::Problem::none) return;
    check(read.details.size() == recordCount(LogText(read.line)) * qsoDetailLength);
    QsoLog log = logFromLoadedLine(LogText(read.line), read.header.bandModeCounts, rules, std::string(read.details));
    (void)checkLog(log.logText, read.header, rules, log.details);

    // What it saves loads again as the same log.
    LogText saved = log.logText;
    buildLogHeader(saved, read.header.stationParameters, read.header.bandModeCounts, rules);
    const std::string savedBytes = logFileBytes(saved, log.details, rules);
    LogFileRead again = readLogFileBytes(savedBytes, room, 2, rules);
    check(again.problem == LogFileRead::Problem::none);
    check(again.header == read.header && again.details == read.details);

    // The journal: a snapshot of it, a QSO logged, the oldest removed, then replayed.
    journal::JournalState state;
    state.rules = &rules;
    state.log = log;
    state.stationParameters = read.header.stationParameters;
    std::string journal = journal::journalStart(rules);
    journal::appendEntry(journal, journal::snapshot, journal::snapshotPayload(state));
    QsoLog more = log;
    more.currentBandMode = rules.codeOf(0);
    std::string detail = detailRecord({"20250628", "2A", "CT", 50313});
    if (appendQsoRecord(more, "W1AW", "23:59:59", UINT32_MAX, detail))
        journal::appendEntry(
            journal, journal::qsoLogged,
            journal::qsoLoggedPayload(more.logText.substr(more.logText.size() - QSO_RECORD_LENGTH), detail));
    journal::appendEntry(journal, journal::qsoRemoved, journal::qsoRemovedPayload(firstRecord));
    journal::JournalState start;
    start.rules = &rules;
    auto replayed = journal::replay(journal::decode(journal).entries, start);
    check(replayed.has_value());
    check(replayed->log.details.size() == recordCount(replayed->log.logText) * qsoDetailLength);
    // Unless the QSO logged was the oldest, and went, its detail is the last.
    if (!log.details.empty())
        check(replayed->log.details.substr(replayed->log.details.size() - qsoDetailLength) == detail);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzzFile(bytes);
    fuzzFile(shapedAsALog(bytes));
    return 0;
}
