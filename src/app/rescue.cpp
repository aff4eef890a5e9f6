// The rescue file: the ordinary log file format under a name the LOAD FILE dialog can type.
#include "app/rescue.h"

#include <cstdio>

#include "log/log_file.h"
#include "log/log_header.h"

namespace qx0z {

namespace {
constexpr int lastRescueNumber = 99;
}

bool holdsWork(const System& sys) {
    return recordCount(sys.log.logText) > 0 || !(sys.stationParameters == sys.startupParameters);
}

std::optional<std::string> writeRescueFile(System& sys) { return writeRescueFile(sys, sys.platform.files); }

std::optional<std::string> writeRescueFile(System& sys, FileSystem& files) {
    LogText text = sys.log.logText;
    if (text.size() < LOG_HEADER_LENGTH) text = makeEmptyLogText(sys.rules);
    buildLogHeader(text, sys.stationParameters, sys.log.bandModeCounts, sys.rules);
    const std::string bytes = logFileBytes(text, sys.log.details, sys.rules);
    for (int n = 1; n <= lastRescueNumber; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "RESCUE%02d", n);
        try {
            files.createFile(std::string(name) + std::string(logFileExtension), bytes);
            return std::string(name) + std::string(logFileExtension);
        } catch (const PlatformError& failure) {
            if (failure.code() != fileAlreadyExists) return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace qx0z
