// The radio's readings on row 25 and the panel, and as the band/mode the LOG screen takes.
#include "logging/radio_follower.h"

#include "log/radio_band_mode.h"
#include "ui/status_line.h"

namespace qx0z {

void showRadioNotOpened(System& sys, const std::string& reason) {
    showStatusPanel(sys);
    setStatus(sys, StatusSlot::radio, radioNotOpenedStatus(reason));
}

RadioFollower::RadioFollower(System& sys, Radio& radio) : radio_(radio), listening_(sys, *this) {
    showStatusPanel(sys);
}

void RadioFollower::woken(System& sys) {
    std::optional<RadioReading> reading = radio_.takeReading();
    if (!reading) return;
    setStatus(sys, StatusSlot::radio, radioStatus(*reading, sys.rules));
    if (reading->state != RadioReading::State::tuned || lastTuned_ == reading) return;
    lastTuned_ = reading;
    // Only the newest reading counts: one the log cannot follow also drops a band/mode
    // that a lookup kept waiting.
    RadioBandMode mapped = radioBandMode(reading->hertz, reading->mode, sys.rules);
    sys.radioBandMode.reset();
    sys.radioTunedCode = mapped.code;
    sys.radioTunedHertz = reading->hertz;
    if (mapped.refusal == RadioBandMode::Refusal::none) sys.radioBandMode = mapped.code;
}

}  // namespace qx0z
