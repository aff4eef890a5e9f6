// The program's whole state, owned in one place and handed to every screen, with the
// platform it runs on. Tests build a fresh one per case.
#pragma once

#include <cstdint>
#include <string>

#include "log/log_text.h"
#include "log/station_parameters.h"
#include "platform/platform.h"
#include "ui/colours.h"

namespace qx0z {

struct System {
    explicit System(Platform& platform);

    Platform& platform;
    QsoLog log;                 // logText, bandModeCounts, qsoTotal, currentBandMode, bandModeMarker
    StationParameters stationParameters;
    ColourScheme colourScheme;
    int displayMode = displayBW;
    bool soundEnabled = true;
    std::string lastFileName;
    std::uint32_t startupFreeSpace = 0;
    int menuArrowRow = 0;       // out of range until the main menu is first drawn
    LogText printCopy;          // exists only while PRINT LOG runs
    BandModeLabels bandModeLabels;
};

// Bytes of text storage still free: the budget less every text the system holds.
std::uint32_t freeTextSpace(const System& sys);

// Writes the scheme of `sys.displayMode` into `sys.colourScheme`.
void applyDisplayMode(System& sys);

}  // namespace qx0z
