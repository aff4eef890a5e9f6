// Writing and reading the one line of a log file.
#include "log/log_file.h"

#include "log/log_text.h"

namespace qx0z {

std::string logFileBytes(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() + 3);
    bytes += text;
    bytes += "\r\n";
    bytes += endOfFileMark;
    return bytes;
}

namespace {
constexpr char lineEnds[] = {'\r', endOfFileMark};
constexpr std::string_view lineEnd = "\r\n";
}  // namespace

std::string logFileBytes(std::string_view text, std::string_view details, const RuleSet& rules) {
    if (rules.detailLength == 0) return logFileBytes(text);
    std::string bytes;
    bytes.reserve(text.size() + details.size() + 5);
    bytes += text;
    bytes += lineEnd;
    bytes += details;
    bytes += lineEnd;
    bytes += endOfFileMark;
    return bytes;
}

std::optional<std::string_view> logFileLine(std::string_view bytes) {
    std::size_t end = bytes.find_first_of(std::string_view(lineEnds, sizeof lineEnds));
    if (end == std::string_view::npos) end = bytes.size();
    if (end == 0 && (bytes.empty() || bytes[0] == endOfFileMark)) return std::nullopt;
    return bytes.substr(0, end);
}

std::optional<std::string_view> logFileDetailLine(std::string_view bytes, std::size_t firstLineLength) {
    if (bytes.substr(firstLineLength, lineEnd.size()) != lineEnd) return std::nullopt;
    std::string_view rest = bytes.substr(firstLineLength + lineEnd.size());
    return rest.substr(0, rest.find_first_of(std::string_view(lineEnds, sizeof lineEnds)));
}

bool holdsWholeRecords(std::string_view line) {
    constexpr std::size_t callMarkerOffset = 1;  // after the band/mode code
    if (line.size() < LOG_HEADER_LENGTH) return false;
    std::string_view records = line.substr(LOG_HEADER_LENGTH);
    if (records.size() % QSO_RECORD_LENGTH != 0) return false;
    for (std::size_t at = 0; at < records.size(); at += QSO_RECORD_LENGTH)
        if (records[at + callMarkerOffset] != '>') return false;
    return true;
}

}  // namespace qx0z
