// Start-up and the dispatcher loop that every screen returns to.
#include "app/app.h"

#include "app/club_rebuild.h"
#include "app/recovery.h"
#include "files/file_dialogs.h"
#include "logging/log_screen.h"
#include "options/log_options.h"
#include "params/parameters_screen.h"
#include "platform/platform_error.h"
#include "print/print_log.h"
#include "ui/error_reports.h"
#include "ui/screen.h"
#include "ui/state_changes.h"
#include "ui/tunes.h"

namespace qx0z {

// The terminal's own colours, which the screen shows before the program sets any.
constexpr int plainForeground = 7, plainBackground = 0;

void startUp(System& sys, const StationFromStream* takenOver) {
    setRawColours(sys, plainForeground, plainBackground);
    sys.platform.screen.setBorder(plainBackground);
    sys.platform.screen.clear();
    locate(sys, 1, 1);
    showCursor(sys, false);
    sys.colourScheme = colourSchemeFor(displayBW);
    sys.displayMode = displayBW;
    sys.soundEnabled = true;
    startAfresh(sys);
    sys.startupFreeSpace = freeTextSpace(sys);
    sys.unsavedChanges = false;
    Recovery recovery = recoverFromJournal(sys);
    // A new laptop has no journal: the station's own log comes back from the club's stream.
    if (recovery.kind == Recovery::Kind::none && takenOver != nullptr) recovery = restoreFromStream(sys, *takenOver);
    noteStarted(sys);
    showAboutScreen(sys);
    playTune(sys, Tune::success);
    showRecovery(sys, recovery);
}

Next runScreen(Next screen, System& sys) {
    switch (screen) {
    case Next::mainMenu: return runMainMenu(sys);
    case Next::parameters: return editStationParameters(sys);
    case Next::loadFile: return runLoadDialog(sys);
    case Next::logScreen: return runLogScreen(sys);
    case Next::displayMenu: return runDisplayMenu(sys);
    case Next::soundMenu: return runSoundMenu(sys);
    case Next::printLog: return printLog(sys);
    case Next::exitScreen: return runExitScreen(sys);
    case Next::saveFile: return runSaveDialog(sys);
    case Next::bandMode: return selectBandMode(sys);
    case Next::logOptions: return runLogOptions(sys);
    case Next::quit: return Next::quit;
    }
    return Next::mainMenu;
}

namespace {

// The general handler: a platform failure that no screen handles shows the SYSTEM ERROR
// report and continues at the main menu.
template <typename Step>
Next underGeneralHandler(System& sys, Step step) {
    try {
        return step();
    } catch (const PlatformError& failure) {
        showSystemErrorScreen(sys, failure.code(), Handler::general);
        return Next::mainMenu;
    }
}

}  // namespace

void runProgram(System& sys, Next first) {
    Next next = first;
    while (next != Next::quit) next = underGeneralHandler(sys, [&] { return runScreen(next, sys); });
}

Next openLogAtStart(System& sys, const std::string& name) {
    return underGeneralHandler(sys, [&] { return loadNamedLog(sys, name); });
}

}  // namespace qx0z
