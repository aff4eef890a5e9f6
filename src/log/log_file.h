// The bytes of a log file: the whole log text as one line, CR LF, and the end-of-file
// mark 26. Reading takes the one line back out of whatever a file holds and checks that
// its records are whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "log/rule_set.h"

namespace qx0z {

inline constexpr std::string_view logFileExtension = ".FDD";
inline constexpr char endOfFileMark = 26;

// The text, then CR LF and the end-of-file mark.
std::string logFileBytes(std::string_view text);
// The file of a log of `rules`: under a rule set with details, a second line holding
// them comes after the text's (always, also when it is empty), so that the classic
// program, which reads the first line only, never mistakes what it holds for records.
std::string logFileBytes(std::string_view text, std::string_view details, const RuleSet& rules);

// The bytes before the first CR, or before the first end-of-file mark or the end when no
// CR comes first. Nothing when not one byte comes before the end or the mark: such a
// file cannot be read at all. A file that begins with CR holds an empty line.
std::optional<std::string_view> logFileLine(std::string_view bytes);

// The second line: the bytes after the first line (`firstLineLength` bytes) and its
// CR LF, up to the next CR, end-of-file mark or the end. Nothing when no CR LF follows
// the first line.
std::optional<std::string_view> logFileDetailLine(std::string_view bytes, std::size_t firstLineLength);

// Whether everything after the 200-character header is whole 20-character QSO records,
// each with its ">" as its second character. A file cut inside a record would read every
// record after the cut out of step. The program's own files always pass.
bool holdsWholeRecords(std::string_view line);

}  // namespace qx0z
