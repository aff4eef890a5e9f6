// Following the radio of --rig: each new reading is shown on the status line, and the
// band/mode it maps to waits in sys.radioBandMode until the LOG screen can take it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/radio.h"
#include "ui/state_listener.h"
#include "ui/status_state.h"
#include "ui/system.h"

namespace qx0z {

// Takes the radio's readings on the program's thread, after every wait of a key loop,
// for as long as it lives.
class RadioFollower final : public StateListener {
public:
    RadioFollower(System& sys, Radio& radio) : radio_(radio), listening_(sys, *this) {}
    void woken(System& sys) override;

private:
    Radio& radio_;
    // The last frequency and mode the radio was tuned to: a radio found again where it
    // was lost has not moved, and leaves a band/mode chosen with F2 in the meantime.
    std::optional<RadioReading> lastTuned_;
    Listening listening_;
};
// What the status line says of a radio that could not be opened at start-up, and why.
void showRadioNotOpened(System& sys, const std::string& reason);

// The status-line state of a reading: its frequency and mode, or why the log does not
// follow it, or that the radio is lost.
StatusState radioStatus(const RadioReading& reading);
// "14.025": the frequency in MHz to the kHz.
std::string megahertzText(std::int64_t hertz);

}  // namespace qx0z
