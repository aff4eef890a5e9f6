// Placeholder speaker: silent until the audio device is built.
#include "platform/devices.h"

namespace qx0z {

namespace {
class SilentSpeaker : public Speaker {
public:
    void play(std::string_view) override {}
};
}  // namespace

std::unique_ptr<Speaker> makeSpeaker(const PlatformOptions&) { return std::make_unique<SilentSpeaker>(); }

}  // namespace qx0z
