// Files by an ordinary path, for the uses of the program without the screen (a log read
// for --summary or --check, the club's log written by --club-log): no drive letters, no
// "\", no case folding. The POSIX face implements them; failures are PlatformErrors with
// the same codes as the DOS-style file system's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qx0z {

// Up to `maxBytes` of the file at `path`: a folder is 75, a missing file 53.
std::string readPlainFile(const std::string& path, std::size_t maxBytes);

// Written as the log files are: a temporary file beside it, synced, then renamed over the
// old one, or with `replace` false given the name only when no file has it (error 58 when
// one does). A file `ownerOnly` (a secret) is readable by its owner alone.
void writeFileAtPath(const std::string& path, std::string_view bytes, bool replace, bool ownerOnly = false);

}  // namespace qx0z
