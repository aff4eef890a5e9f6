// The printer chosen by --printer: a file or device, a text file, the spooler, or by
// default the spooler's default queue with a print file in the current directory behind it.
#include "platform/devices.h"
#include "platform/posix/printers.h"

namespace qx0z {

namespace {
constexpr std::string_view spoolerOption = "lp";
constexpr std::string_view textFileOption = "text:";
constexpr std::string_view defaultPrintFile = "QX0Z-PRN.TXT";
}  // namespace

std::unique_ptr<Printer> makePrinter(const PlatformOptions& options) {
    const std::string& choice = options.printer;
    if (choice.empty()) return std::make_unique<DefaultPrinter>(std::string(defaultPrintFile));
    if (choice == spoolerOption) return std::make_unique<SpoolPrinter>("");
    if (choice.starts_with(std::string(spoolerOption) + ":"))
        return std::make_unique<SpoolPrinter>(choice.substr(spoolerOption.size() + 1));
    if (choice.starts_with(textFileOption)) return std::make_unique<TextFilePrinter>(choice.substr(textFileOption.size()));
    return std::make_unique<FilePrinter>(choice);
}

}  // namespace qx0z
