// The radio's readings on the status line and as the band/mode the LOG screen takes.
#include "logging/radio_follower.h"

#include "log/radio_band_mode.h"
#include "ui/status_line.h"

namespace qx0z {

std::string megahertzText(std::int64_t hertz) {
    std::int64_t kilohertz = (hertz < 0 ? 0 : hertz + 500) / 1000;
    std::string fraction = std::to_string(kilohertz % 1000);
    return std::to_string(kilohertz / 1000) + "." + std::string(3 - fraction.size(), '0') + fraction;
}

StatusState radioStatus(const RadioReading& reading) {
    if (reading.state == RadioReading::State::lost) return {"RIG LOST"};
    std::string frequency = "RIG " + megahertzText(reading.hertz) + " MHz";
    switch (radioBandMode(reading.hertz, reading.mode).refusal) {
    case RadioBandMode::Refusal::notABand: return {frequency + ": not a band of the log"};
    case RadioBandMode::Refusal::notAMode:
        return {"RIG " + reading.mode + ": not a mode of the log"};
    case RadioBandMode::Refusal::none: break;
    }
    return {frequency + " " + reading.mode};
}

void showRadioNotOpened(System& sys, const std::string& reason) {
    setStatus(sys, StatusSlot::radio, {"RIG NOT OPENED: " + reason});
}

void RadioFollower::woken(System& sys) {
    std::optional<RadioReading> reading = radio_.takeReading();
    if (!reading) return;
    setStatus(sys, StatusSlot::radio, radioStatus(*reading));
    if (reading->state != RadioReading::State::tuned || lastTuned_ == reading) return;
    lastTuned_ = reading;
    // Only the newest reading counts: one the log cannot follow also drops a band/mode
    // that a lookup kept waiting.
    RadioBandMode mapped = radioBandMode(reading->hertz, reading->mode);
    sys.radioBandMode.reset();
    if (mapped.refusal == RadioBandMode::Refusal::none) sys.radioBandMode = mapped.code;
}

}  // namespace qx0z
