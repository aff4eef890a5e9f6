// The program's whole state, owned in one place and handed to every screen, with the
// platform it runs on. Tests build a fresh one per case.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "log/club_index.h"
#include "log/journal_entries.h"
#include "log/log_text.h"
#include "log/station_parameters.h"
#include "platform/platform.h"
#include "ui/colours.h"
#include "ui/state_listener.h"
#include "ui/status_state.h"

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

    // Changes since the last save or load that no log file holds (see ui/state_changes.h).
    bool unsavedChanges = false;
    // False after a journal write failed: the journal then lacks a change, and the next
    // write starts a new journal with the whole state instead of appending.
    bool journalInSync = true;

    // The states on the status line (row 25), by slot; see ui/status_line.h.
    std::array<StatusState, statusSlotCount> statusStates;
    std::array<StatusTimer, statusSlotCount> statusTimers;
    // The parts that follow the state (club, radio), in the order they were registered;
    // Listening adds and removes them. Empty without those options.
    std::vector<StateListener*> listeners;
    // The other stations' QSOs, with --club: the dupe check covers them too.
    const ClubIndex* clubIndex = nullptr;
    // The band/mode of the radio's newest reading (--rig), until the LOG screen takes it
    // or a choice on SELECT BAND/MODE comes after it.
    std::optional<char> radioBandMode;
};

// Bytes of text storage still free: the budget less every text the system holds.
std::uint32_t freeTextSpace(const System& sys);

// Writes the scheme of `sys.displayMode` into `sys.colourScheme`.
void applyDisplayMode(System& sys);

}  // namespace qx0z
