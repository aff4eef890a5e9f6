// Where the program goes next. Every screen returns one; the dispatcher loop runs it.
// No screen calls the next one itself, so a 24-hour run never deepens the stack.
#pragma once

namespace qx0z {

enum class Next {
    mainMenu,
    parameters,   // 1 PARAMETERS
    loadFile,     // 2 LOAD FILE
    logScreen,    // 3 LOG, and the return of every LOG sub-screen
    displayMenu,  // 4 DISPLAY
    soundMenu,    // 5 SOUND
    printLog,     // 6 PRINT LOG
    exitScreen,   // 7 EXIT TO DOS
    saveFile,     // F1 on the LOG screen
    bandMode,     // F2 on the LOG screen
    logOptions,   // F3 on the LOG screen
    quit,         // F10 on EXIT TO DOS: the program ends
};

}  // namespace qx0z
