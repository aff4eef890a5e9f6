// Placeholder file system: every access reports a drive that is not ready.
#include "platform/devices.h"

namespace qx0z {

namespace {
class NoFileSystem : public FileSystem {
public:
    void probe(std::string_view) override { throw PlatformError(diskNotReady); }
    std::string readLine(std::string_view) override { throw PlatformError(diskNotReady); }
    void writeFile(std::string_view, std::string_view) override { throw PlatformError(diskNotReady); }
    Listing list(std::string_view) override { throw PlatformError(diskNotReady); }
};
}  // namespace

std::unique_ptr<FileSystem> makeFileSystem(const PlatformOptions&) { return std::make_unique<NoFileSystem>(); }

}  // namespace qx0z
