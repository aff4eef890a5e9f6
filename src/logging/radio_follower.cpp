// The radio's readings on the status line and as the band/mode the LOG screen takes.
#include "logging/radio_follower.h"

#include <memory>
#include <optional>

#include "log/radio_band_mode.h"
#include "ui/status_line.h"

namespace qx0z {

std::string megahertzText(std::int64_t hertz) {
    std::int64_t kilohertz = (hertz < 0 ? 0 : hertz + 500) / 1000;
    std::string fraction = std::to_string(kilohertz % 1000);
    return std::to_string(kilohertz / 1000) + "." + std::string(3 - fraction.size(), '0') + fraction;
}

StatusState radioStatus(const RadioReading& reading, const RuleSet& rules) {
    if (reading.state == RadioReading::State::lost) return {"RIG LOST"};
    std::string frequency = "RIG " + megahertzText(reading.hertz) + " MHz";
    switch (radioBandMode(reading.hertz, reading.mode, rules).refusal) {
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

void followRadio(System& sys, Radio& radio) {
    // The last frequency and mode the radio was tuned to: a radio found again where it
    // was lost has not moved, and leaves a band/mode chosen with F2 in the meantime.
    auto lastTuned = std::make_shared<std::optional<RadioReading>>();
    sys.onWake.push_back([&radio, lastTuned](System& s) {
        std::optional<RadioReading> reading = radio.takeReading();
        if (!reading) return;
        setStatus(s, StatusSlot::radio, radioStatus(*reading, s.rules));
        if (reading->state != RadioReading::State::tuned || *lastTuned == reading) return;
        *lastTuned = reading;
        // Only the newest reading counts: one the log cannot follow also drops a band/mode
        // that a lookup kept waiting.
        RadioBandMode mapped = radioBandMode(reading->hertz, reading->mode, s.rules);
        s.radioBandMode.reset();
        s.radioTunedCode = mapped.code;
        s.radioTunedHertz = reading->hertz;
        if (mapped.refusal == RadioBandMode::Refusal::none) s.radioBandMode = mapped.code;
    });
}

}  // namespace qx0z
