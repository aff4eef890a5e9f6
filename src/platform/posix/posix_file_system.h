// The real file system behind DOS-style names: "\" between folders, an optional drive
// letter, names matched without regard to case, and every failure as a
// PlatformErrorCode number.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/options.h"
#include "platform/platform.h"

namespace qx0z {

struct PosixFileSystemConfig {
    // The folder that the current drive C: stands for; a leading "\" means this folder
    // too, so no typed name reaches above it. Empty: the working directory at start.
    std::string root;
    // Other drive letters and the folders they stand for; a mapping of C: wins over root.
    std::vector<DriveMapping> drives;
    // The write(2) call, replaceable so that a test can make a save fail halfway.
    std::function<long(int fd, const void* data, std::size_t size)> write;
};

inline constexpr char currentDrive = 'C';

std::unique_ptr<FileSystem> makePosixFileSystem(PosixFileSystemConfig config);

// Up to `maxBytes` of the file at an ordinary path (no drive letters, no "\\", no case
// folding), for the options that read a log without the screen. Failures as the same
// PlatformErrorCode numbers as the DOS-style reads: a folder is 75, a missing file 53.
std::string readPlainFile(const std::string& path, std::size_t maxBytes);

// A file by an ordinary path (not a DOS-style name), written as the log files are: a
// temporary file beside it, synced, then renamed over the old one, or with `replace`
// false given the name only when no file has it (error 58 when one does). A file
// `ownerOnly` (a secret) is readable by its owner alone.
void writeFileAtPath(const std::string& path, std::string_view bytes, bool replace, bool ownerOnly = false);

// The PlatformErrorCode for an errno value (the one table of that mapping).
int platformErrorForErrno(int errnoValue);

}  // namespace qx0z
