// Arbitrary bytes as a log file handed to the check and the summary: each finding stays
// one line about a QSO the log can hold, and nothing printed carries a control character
// that could drive the reader's terminal, whatever a hand-made file holds.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "log/entry_summary.h"
#include "log/log_check.h"
#include "log/log_file.h"
#include "log/log_header.h"

#include "fuzz_check.h"

namespace {

using namespace qx0z;

using fuzz::check;

// Line ends only where `lineEnds` allows them, and no other byte below 32 or 127.
bool printable(std::string_view text, bool lineEnds) {
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (c == '\n' && lineEnds) continue;
        if (u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<std::string_view> line = logFileLine(bytes);
    if (!line) return 0;
    // The signature put in place, so that the runs go on into the records.
    LogText text(*line);
    if (text.size() >= LOG_HEADER_LENGTH)
        text.replace(LOG_HEADER_LENGTH - logSignature.size(), logSignature.size(), logSignature);
    std::optional<LogHeaderValues> header = parseLogHeader(text, 5);
    if (!header) return 0;

    std::size_t records = recordCount(text);
    for (const LogFinding& finding : checkLog(text, *header)) {
        check(finding.qso <= records + 1);
        check(printable(findingLine(finding), false));
    }

    EntrySummary summary = entrySummary(header->bandModeCounts, header->stationParameters);
    check(summary.claimedScore == summary.qsoPoints + summary.bonusPoints);
    check(printable(entrySummaryText(summary), true));
    std::string json = entrySummaryJson(summary);
    check(printable(json, true));
    check(json.front() == '{' && json.substr(json.size() - 2) == "}\n");
    return 0;
}
