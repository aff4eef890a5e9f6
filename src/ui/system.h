// The program's whole state, owned in one place and handed to every screen, with the
// platform it runs on. Tests build a fresh one per case.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "log/club_index.h"
#include "log/journal_entries.h"
#include "log/log_text.h"
#include "log/station_parameters.h"
#include "platform/platform.h"
#include "ui/colours.h"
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
    // Parts of the program with journal entries of their own (the club's outbox):
    // `journalCarry` gives, encoded, the entries that every new journal carries on after
    // its snapshot; `journalReplay` is shown, at start-up, each entry of the last run's
    // journal whose kind is none of the state's.
    std::vector<std::function<std::string(const System&)>> journalCarry;
    std::vector<std::function<void(System&, const journal::Entry&)>> journalReplay;

    // What row 25 and the panel show, by slot; see ui/status_line.h.
    std::array<StatusGroup, statusSlotCount> statusGroups;
    std::array<StatusTimer, statusSlotCount> statusTimers;
    // The panel stands beside the screen (with --club or --rig), in these colours, taken
    // from the scheme again after every wait so that a new display mode redraws it.
    bool statusPanel = false;
    PanelColours statusPanelColours;
    // Run on the program's thread after every wait of a key loop: the devices with threads
    // of their own (club, radio) hand their news over here, and wake the wait with
    // Keyboard::wake() when they have some. Empty without those options.
    std::vector<std::function<void(System&)>> onWake;
    // The other stations' QSOs, with --club: the dupe check covers them too.
    const ClubIndex* clubIndex = nullptr;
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
