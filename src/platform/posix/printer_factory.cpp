// Placeholder printer: reports a printer that is not there.
#include "platform/devices.h"

namespace qx0z {

namespace {
class NoPrinter : public Printer {
public:
    void beginDocument() override {}
    void write(std::string_view) override { throw PlatformError(deviceUnavailable); }
    void endDocument() override {}
};
}  // namespace

std::unique_ptr<Printer> makePrinter(const PlatformOptions&) { return std::make_unique<NoPrinter>(); }

}  // namespace qx0z
