// The radio's readings on row 25 and the panel, and as the band/mode the LOG screen takes.
#include "logging/radio_follower.h"

#include <memory>
#include <optional>

#include "log/radio_band_mode.h"
#include "ui/status_line.h"

namespace qx0z {

void showRadioNotOpened(System& sys, const std::string& reason) {
    showStatusPanel(sys);
    setStatus(sys, StatusSlot::radio, radioNotOpenedStatus(reason));
}

void followRadio(System& sys, Radio& radio) {
    // The last frequency and mode the radio was tuned to: a radio found again where it
    // was lost has not moved, and leaves a band/mode chosen with F2 in the meantime.
    auto lastTuned = std::make_shared<std::optional<RadioReading>>();
    showStatusPanel(sys);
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
