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
#include "platform/plain_files.h"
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

// The PlatformErrorCode for an errno value (the one table of that mapping).
int platformErrorForErrno(int errnoValue);

}  // namespace qx0z
