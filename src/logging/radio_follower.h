// Following the radio of --rig: each new reading is shown on the status line, and the
// band/mode it maps to waits in sys.radioBandMode until the LOG screen can take it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/radio.h"
#include "ui/status_state.h"
#include "ui/system.h"

namespace qx0z {

// Takes the radio's readings on the program's thread, after every wait of a key loop.
void followRadio(System& sys, Radio& radio);
// What the status line says of a radio that could not be opened at start-up, and why.
void showRadioNotOpened(System& sys, const std::string& reason);

// The status-line state of a reading: its frequency and mode, or why the log does not
// follow it, or that the radio is lost.
StatusState radioStatus(const RadioReading& reading, const RuleSet& rules = classicRules);
// "14.025": the frequency in MHz to the kHz.
std::string megahertzText(std::int64_t hertz);

}  // namespace qx0z
