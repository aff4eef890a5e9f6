// Following the radio of --rig: each new reading is shown on row 25 and the panel, and the
// band/mode it maps to waits in sys.radioBandMode until the LOG screen can take it.
#pragma once

#include <string>

#include "platform/radio.h"
#include "ui/status_facts.h"
#include "ui/system.h"

namespace qx0z {

// Takes the radio's readings on the program's thread, after every wait of a key loop.
void followRadio(System& sys, Radio& radio);
// What row 25 and the panel say of a radio that could not be opened at start-up, and why.
void showRadioNotOpened(System& sys, const std::string& reason);

}  // namespace qx0z
