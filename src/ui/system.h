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
    explicit System(Platform& platform, const RuleSet& rules = classicRules);

    Platform& platform;
    // The rules of the event, chosen at start (--rules) and kept for the whole run.
    const RuleSet& rules;
    QsoLog log;                 // logText, bandModeCounts, qsoTotal, currentBandMode, bandModeMarker
    StationParameters stationParameters;
    // Their values at start-up: parameters that differ from them are work to keep.
    StationParameters startupParameters;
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

    // What row 25 and the panel show, by slot; see ui/status_line.h.
    std::array<StatusGroup, statusSlotCount> statusGroups;
    std::array<StatusTimer, statusSlotCount> statusTimers;
    // The parts that follow the state (club, radio), in the order they were registered;
    // Listening adds and removes them. Empty without those options.
    std::vector<StateListener*> listeners;
    // The panel stands beside the screen (with --club or --rig), in these colours, taken
    // from the scheme again after every wait so that a new display mode redraws it.
    bool statusPanel = false;
    PanelColours statusPanelColours;
    // The other stations' QSOs, with --club: the dupe check covers them too.
    const ClubIndex* clubIndex = nullptr;
    // The LOG screen is up (its sub-screens aside): the club's presence says so.
    bool onLogScreen = false;
    // The band/mode of the radio's newest reading (--rig), until the LOG screen takes it
    // or a choice on SELECT BAND/MODE comes after it.
    std::optional<char> radioBandMode;
    // The band/mode and frequency of the radio's newest reading the log can follow; a QSO
    // logged on that band/mode keeps the frequency. Code 0: none.
    char radioTunedCode = 0;
    std::int64_t radioTunedHertz = 0;
};

// The station parameters and the log of the start: the rule set's start-up values (the
// year the clock's where the rule set takes it), an empty log, its first band/mode.
void startAfresh(System& sys);

// Bytes of text storage still free: the budget less every text the system holds.
std::uint32_t freeTextSpace(const System& sys);

// Writes the scheme of `sys.displayMode` into `sys.colourScheme`.
void applyDisplayMode(System& sys);

}  // namespace qx0z
