// Reading a log file at an ordinary path, and the summary and the check printed from it.
#include "app/log_commands.h"

#include "ui/error_reports.h"
#include "log/entry_summary.h"
#include "log/log_check.h"
#include "platform/platform_error.h"
#include "platform/plain_files.h"

namespace qx0z {

namespace {

// Why a file could not be read, in plain words beside the dialog's message, which says
// "PATH NOT FOUND" for a folder and "DISK ERROR # 70" where permission is denied.
struct Reason {
    int code;
    std::string_view words;
};
constexpr Reason reasons[] = {
    {fileNotFound, "no such file or folder"},
    {pathNotFound, "a part of its path is not a folder"},
    {pathFileAccessError, "not an ordinary file: a folder, FIFO or device"},
    {permissionDenied, "permission denied"},
    {inputPastEnd, "nothing before the end of the file"},
    {outOfTextStorage, "the log is larger than the text storage; see --text-storage"},
    {badFileName, "the name is too long"},
    {deviceIoError, "the disk could not be read"},
    {diskNotReady, "no medium in the drive"},
    {diskMediaError, "the disk is damaged"},
    {tooManyFiles, "too many files open"},
    {outOfMemory, "out of memory"},
    {deviceUnavailable, "the device is not there"},
    {deviceTimeout, "the device did not answer"},
};
constexpr std::string_view notALogReason = "no log signature, or not whole QSO records after the header";

// What the load dialog says for `code`, and why, as one line.
std::string problemOf(int code) {
    ErrorMessage message = errorMessageFor(Handler::load, code);
    std::string text(message.text);
    if (message.kind == MessageKind::number) text += " " + std::to_string(code);
    for (const Reason& reason : reasons)
        if (reason.code == code) text += " (" + std::string(reason.words) + ")";
    return text;
}

// Either the log, or the problem reported on `err` and nothing.
const ReadLog* readOrReport(const std::variant<ReadLog, std::string>& read, const std::string& path, std::ostream& err) {
    if (const auto* problem = std::get_if<std::string>(&read)) {
        err << "qx0z: " << printablePath(path) << ": " << *problem << "\n";
        return nullptr;
    }
    return &std::get<ReadLog>(read);
}

}  // namespace

std::string printablePath(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

std::variant<ReadLog, std::string> readLogAtPath(const std::string& path, std::size_t textStorage) {
    std::string bytes;
    try {
        // One byte more than the storage holds tells a file that is too big.
        bytes = readPlainFile(path, textStorage + 1);
    } catch (const PlatformError& failure) {
        return problemOf(failure.code());
    }
    // As at start-up: the empty log leaves the whole storage as room, and the power
    // multiplier is the start-up one.
    LogFileRead read = readLogFileBytes(bytes, textStorage, StationParameters{}.powerMultiplier);
    switch (read.problem) {
    case LogFileRead::Problem::none: break;
    case LogFileRead::Problem::nothingToRead: return problemOf(inputPastEnd);
    case LogFileRead::Problem::tooBig: return problemOf(outOfTextStorage);
    case LogFileRead::Problem::notALog:
        return "Corrupt data in file or Not a log file (" + std::string(notALogReason) + ")";
    }
    return ReadLog{LogText(read.line), read.header};
}

int printEntrySummary(const std::string& path, bool json, std::size_t textStorage, std::ostream& out,
                      std::ostream& err) {
    auto read = readLogAtPath(path, textStorage);
    const ReadLog* log = readOrReport(read, path, err);
    if (!log) return logUnreadable;
    EntrySummary summary = entrySummary(log->header.bandModeCounts, log->header.stationParameters);
    out << (json ? entrySummaryJson(summary) : entrySummaryText(summary));
    return commandDone;
}

int checkLogFile(const std::string& path, std::size_t textStorage, std::ostream& out, std::ostream& err) {
    auto read = readLogAtPath(path, textStorage);
    const ReadLog* log = readOrReport(read, path, err);
    if (!log) return logUnreadable;
    std::vector<LogFinding> findings = checkLog(log->text, log->header);
    for (const LogFinding& finding : findings) out << findingLine(finding) << "\n";
    return findings.empty() ? commandDone : logHasFindings;
}

}  // namespace qx0z
