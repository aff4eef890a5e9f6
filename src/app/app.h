// The main program: start-up, the dispatcher loop and the screens of the main menu level.
#pragma once

#include <string>

#include "ui/next.h"
#include "ui/system.h"

namespace qx0z {

struct StationFromStream;

// Start-up values, the free-storage reading, the about screen and tuneSuccess. A station
// taken over from the club's stream has its log and parameters back before the about
// screen and says so after it.
void startUp(System& sys, const StationFromStream* takenOver = nullptr);
// Runs one screen and says where to go next.
Next runScreen(Next screen, System& sys);
// The dispatcher: runs screens from `first` until EXIT TO DOS ends the program. A
// platform failure that no screen handles shows the SYSTEM ERROR report and continues
// at the main menu.
void runProgram(System& sys, Next first = Next::mainMenu);
// After the start-up: LOAD FILE of the log `name` (a name the dialog takes), as the
// command line asks; says where the program goes on.
Next openLogAtStart(System& sys, const std::string& name);

Next runMainMenu(System& sys);
Next runDisplayMenu(System& sys);
Next runSoundMenu(System& sys);
Next runExitScreen(System& sys);
void showAboutScreen(System& sys);

}  // namespace qx0z
