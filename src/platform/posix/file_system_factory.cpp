// The file system of the program: the working directory as drive C:, and the drives
// that --drive maps.
#include "platform/devices.h"
#include "platform/posix/posix_file_system.h"

namespace qx0z {

std::unique_ptr<FileSystem> makeFileSystem(const PlatformOptions& options) {
    return makePosixFileSystem({.root = "", .drives = options.drives, .write = nullptr});
}

}  // namespace qx0z
