// Following the radio of --rig: each new reading is shown on row 25 and the panel, and the
// band/mode it maps to waits in sys.radioBandMode until the LOG screen can take it.
#pragma once

#include <optional>
#include <string>

#include "platform/radio.h"
#include "ui/state_listener.h"
#include "ui/status_facts.h"
#include "ui/system.h"

namespace qx0z {

// Takes the radio's readings on the program's thread, after every wait of a key loop,
// for as long as it lives; the panel stands beside the screen from the start.
class RadioFollower final : public StateListener {
public:
    RadioFollower(System& sys, Radio& radio);
    void woken(System& sys) override;

private:
    Radio& radio_;
    // The last frequency and mode the radio was tuned to: a radio found again where it
    // was lost has not moved, and leaves a band/mode chosen with F2 in the meantime.
    std::optional<RadioReading> lastTuned_;
    Listening listening_;
};
// What row 25 and the panel say of a radio that could not be opened at start-up, and why.
void showRadioNotOpened(System& sys, const std::string& reason);

}  // namespace qx0z
