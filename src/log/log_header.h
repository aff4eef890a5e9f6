// The 200-character log header: the station parameters and the band/mode counters in
// fixed fields padded with "x", and the signature that marks a text as a log.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "log/log_text.h"
#include "log/station_parameters.h"

namespace qx0z {

using BandModeCounts = std::array<int, bandModeCount>;

// What a header carries back out of a file.
struct LogHeaderValues {
    StationParameters stationParameters;
    BandModeCounts bandModeCounts{};
    friend bool operator==(const LogHeaderValues&, const LogHeaderValues&) = default;
};

// Writes the parameters and counters into positions 1 to 57 and 101 to 164 of `text`, in
// place; the unused fields, the signature and the records are left as they are. `text`
// holds at least the header.
void buildLogHeader(LogText& text, const StationParameters& params, const BandModeCounts& counts);

// The values of a header, or nothing when positions 197 to 200 of `line` are not exactly
// the signature. No other check is made. `previousPowerMultiplier` stays when the power
// class is none of the three known ones.
std::optional<LogHeaderValues> parseLogHeader(std::string_view line, int previousPowerMultiplier);

// What a load makes of the bytes of a log file, with room for `room` characters of log
// text: the line and its header values, or why it takes nothing from the file (a line
// without the signature, or not whole records after the header, is no log).
struct LogFileRead {
    enum class Problem { none, nothingToRead, tooBig, notALog };
    Problem problem = Problem::none;
    std::string_view line;  // the log text, inside the bytes read
    LogHeaderValues header;
};
LogFileRead readLogFileBytes(std::string_view bytes, std::size_t room, int previousPowerMultiplier);

// The log as a successful load leaves it: `line` as the text, the header's counters, and
// the band/mode back at 40 m SSB with its marker.
QsoLog logFromLoadedLine(LogText line, const BandModeCounts& counts);

}  // namespace qx0z
