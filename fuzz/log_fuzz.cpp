// Arbitrary bytes as a log file: the file reader, the header parse, the check of the
// records, and every reader of the log text over whatever the file brings, whether or
// not it passes as a log.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "log/log_file.h"
#include "log/log_header.h"
#include "log/log_text.h"

#include "fuzz_check.h"

namespace {

using namespace qx0z;

using fuzz::check;

// Every record reader at every position in and around the text, by first and by last
// character, as the listing screens walk it.
void readEverything(const LogText& text, std::string_view call) {
    check(recordCount(text) * QSO_RECORD_LENGTH <= text.size());
    BandModeLabels labels;
    for (std::size_t p = 0; p <= text.size() + QSO_RECORD_LENGTH + 1; ++p) {
        char code = recordCode(text, p);
        labels.lookup(code);
        int k = bandModeIndex(code);
        if (k >= 0) check(bandModePosition(k).row == 8 || bandModePosition(k).row == 10);
        check(recordCall(text, p).size() <= 9);
        int number = recordNumber(text, p);
        check(number >= 0 && number <= 9999);
        check(recordHour(text, p).size() <= 2 && recordMinute(text, p).size() <= 2);
        check(slice(text, p, 20).size() <= 20);
        (void)charAt(text, p);
        if (p >= 19) (void)recordCall(text, p - 19);  // e - 19 from the last character
    }
    for (std::size_t at = findCall(text, call, firstRecord); at != 0; at = findCall(text, call, at + 1))
        check(text.compare(at - 1, call.size() + 2, ">" + std::string(call) + "<") == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<std::string_view> line = logFileLine(bytes);
    if (!line) return 0;
    check(line->find_first_of("\r\x1a") == std::string_view::npos);
    LogText text(*line);
    std::string call = recordCall(text, firstRecord);
    readEverything(text, call.empty() ? "K9XYZ" : call);

    std::optional<LogHeaderValues> header = parseLogHeader(text, 5);
    // What the load dialog takes: a header and whole records, which cover the text.
    if (!header || !holdsWholeRecords(text)) return 0;
    check(LOG_HEADER_LENGTH + recordCount(text) * QSO_RECORD_LENGTH == text.size());
    QsoLog log = logFromLoadedLine(text, header->bandModeCounts);

    // The header built from the values it gave reads back as the same values, and the
    // build touches nothing but its fields.
    LogText rebuilt = log.logText;
    buildLogHeader(rebuilt, header->stationParameters, header->bandModeCounts);
    std::optional<LogHeaderValues> again = parseLogHeader(rebuilt, header->stationParameters.powerMultiplier);
    check(again && *again == *header);
    check(rebuilt.compare(57, 43, text, 57, 43) == 0 && rebuilt.compare(164, std::string::npos, text, 164) == 0);
    // Its file reads back as the text.
    check(logFileLine(logFileBytes(rebuilt)) == std::string_view(rebuilt));

    // The operator logs on into the loaded log.
    recomputeQsoTotal(log);
    if (appendQsoRecord(log, "K9XYZ", "23:59:59", UINT32_MAX)) countQso(log);
    readEverything(log.logText, "K9XYZ");
    // What it saves loads again.
    check(holdsWholeRecords(rebuilt) && holdsWholeRecords(log.logText));
    return 0;
}
