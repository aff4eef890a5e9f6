// Reading a log file at an ordinary path, and the summary and the check printed from it.
#include "app/log_commands.h"

#include <algorithm>

#include "ui/error_reports.h"
#include "files/file_dialogs.h"
#include "log/cabrillo.h"
#include "log/entry_summary.h"
#include "log/log_file.h"
#include "log/log_capacity.h"
#include "log/log_check.h"
#include "platform/options.h"
#include "platform/platform_error.h"
#include "platform/plain_files.h"

namespace qx0z {

namespace {

constexpr std::size_t lineEndsOfDetails = 4;  // CR LF after each of the two lines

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

// Enough for the largest storage of any rule set, and one byte more, which tells a file
// that is too big, and the line ends of a second line.
std::size_t readLimitFor(std::size_t textStorage) {
    std::size_t limit = textStorage;
    for (const RuleSet* r : ruleSets()) limit = std::max<std::size_t>(limit, textStorageFor(*r, defaultTextStorage));
    return limit + 1 + lineEndsOfDetails;
}

std::variant<ReadLog, std::string> readLogBytes(const std::string& bytes, std::size_t textStorage) {
    // As at start-up: the empty log leaves the whole storage as room, and the power
    // multiplier is the start-up one. Either rule set's log is read, by its rules.
    const RuleSet* rules = ruleSetOfLogFile(bytes);
    if (rules == nullptr) rules = &classicRules;
    const std::size_t room = textStorage != 0 ? textStorage : textStorageFor(*rules, defaultTextStorage);
    LogFileRead read = readLogFileBytes(bytes, room, startupParameters(*rules, 0).powerMultiplier, *rules);
    switch (read.problem) {
    case LogFileRead::Problem::none: break;
    case LogFileRead::Problem::nothingToRead: return problemOf(inputPastEnd);
    case LogFileRead::Problem::tooBig: return problemOf(outOfTextStorage);
    case LogFileRead::Problem::notALog:
    case LogFileRead::Problem::otherRules:
        return "Corrupt data in file or Not a log file (" + std::string(notALogReason) + ")";
    }
    return ReadLog{LogText(read.line), read.header, rules, std::string(read.details)};
}

}  // namespace

std::string printablePath(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

std::variant<ReadLog, std::string> readLogAtPath(const std::string& path, std::size_t textStorage) {
    try {
        return readLogBytes(readPlainFile(path, readLimitFor(textStorage)), textStorage);
    } catch (const PlatformError& failure) {
        return problemOf(failure.code());
    }
}

int printEntrySummary(const std::string& path, bool json, std::size_t textStorage, std::ostream& out,
                      std::ostream& err) {
    auto read = readLogAtPath(path, textStorage);
    const ReadLog* log = readOrReport(read, path, err);
    if (!log) return logUnreadable;
    EntrySummary summary = entrySummary(log->header.bandModeCounts, log->header.stationParameters, *log->rules);
    out << (json ? entrySummaryJson(summary) : entrySummaryText(summary));
    return commandDone;
}

int checkLogFile(const std::string& path, std::size_t textStorage, std::ostream& out, std::ostream& err) {
    auto read = readLogAtPath(path, textStorage);
    const ReadLog* log = readOrReport(read, path, err);
    if (!log) return logUnreadable;
    std::vector<LogFinding> findings = checkLog(log->text, log->header, *log->rules, log->details);
    for (const LogFinding& finding : findings) out << findingLine(finding) << "\n";
    return findings.empty() ? commandDone : logHasFindings;
}

int writeCabrilloFile(const std::string& outPath, const std::string& logArgument, FileSystem& files, bool force,
                      std::size_t textStorage, std::ostream& out, std::ostream& err) {
    // A name that LOAD FILE takes is read as LOAD FILE reads it (drives, any case, .FDD);
    // anything else is an ordinary path.
    std::optional<std::string> name = logNameFromArgument(logArgument);
    std::string shown = name ? *name + std::string(logFileExtension) : logArgument;
    std::variant<ReadLog, std::string> read;
    try {
        std::string bytes = name ? files.readFile(*name + std::string(logFileExtension), readLimitFor(textStorage))
                                 : readPlainFile(logArgument, readLimitFor(textStorage));
        read = readLogBytes(bytes, textStorage);
    } catch (const PlatformError& failure) {
        read = problemOf(failure.code());
    }
    const ReadLog* log = readOrReport(read, shown, err);
    if (!log) return logUnreadable;
    if (!log->rules->exchange) {
        err << "qx0z: " << printablePath(shown) << ": a log of the " << log->rules->name
            << " rules holds no exchange; no Cabrillo file is written\n";
        return cabrilloNotWritten;
    }
    const StationParameters& station = log->header.stationParameters;
    EntrySummary summary = entrySummary(log->header.bandModeCounts, station, *log->rules);
    std::vector<CabrilloQso> qsos = cabrilloQsos(log->text, log->details, *log->rules);
    std::string bytes = cabrilloLog(*log->rules, station, qsos, summary.claimedScore, "qx0z " QX0Z_VERSION);
    try {
        writeFileAtPath(outPath, bytes, force);
    } catch (const PlatformError& failure) {
        if (failure.code() == fileAlreadyExists)
            err << "qx0z: " << printablePath(outPath) << " exists; --force replaces it\n";
        else
            err << "qx0z: " << printablePath(outPath) << " could not be written (error " << failure.code() << ")\n";
        return cabrilloNotWritten;
    }
    out << qsos.size() << " QSOs of " << printablePath(shown) << " written to " << printablePath(outPath) << "\n";
    return commandDone;
}

}  // namespace qx0z
