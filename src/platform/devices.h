// The real devices behind the platform interfaces, chosen by the command line.
#pragma once

#include <memory>

#include "platform/options.h"
#include "platform/platform.h"

namespace qx0z {

std::unique_ptr<Speaker> makeSpeaker(const PlatformOptions& options);
std::unique_ptr<FileSystem> makeFileSystem(const PlatformOptions& options);
std::unique_ptr<Printer> makePrinter(const PlatformOptions& options);

}  // namespace qx0z
