// LOAD FILE and SAVE FILE: the confirmation, the read that replaces the log only when
// the file holds one, the overwrite question and the replacing write.
#include "files/file_dialogs.h"

#include <algorithm>

#include "files/file_dialog_parts.h"
#include "files/log_file_list.h"
#include "log/log_file.h"
#include "log/log_header.h"
#include "platform/cp437.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/state_changes.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

constexpr std::size_t detailLineEnds = 4;  // CR LF after the first line, CR LF after the details
constexpr std::string_view panelDivider = "├────────────────────────────────┤"_cp;

std::string fileNameOf(const std::string& name) { return name + std::string(logFileExtension); }

// Polls until Enter (true) or Esc (false); every other key is refused.
bool enterOrEsc(System& sys) {
    flushKeys(sys);
    for (;;) {
        std::string key = nextKey(sys);
        if (key == keys::Enter) return true;
        if (key == keys::Esc) return false;
        playTune(sys, Tune::keyRejected);
    }
}

bool confirmLoad(System& sys) {
    playTune(sys, Tune::keyAccepted);
    setColours(sys, pair2);
    writeAt(sys, 14, 5, " Existing log data              ");
    setColours(sys, pair2, Look::blink);
    writeAt(sys, 14, 24, "WILL BE LOST");
    setColours(sys, pair2);
    writeAt(sys, 15, 4, panelDivider);
    writeAt(sys, 16, 5, " ESC·abort             ·OK/LOAD "_cp);
    locate(sys, 16, 26);
    drawEnterSymbol(sys);
    return enterOrEsc(sys);
}

// `text` centred in the box's 30 columns between its sides.
std::string boxLine(std::string_view text) {
    constexpr std::size_t inner = 30;
    std::size_t left = (inner - std::min(text.size(), inner)) / 2;
    std::string line = std::string(left, ' ') + std::string(text.substr(0, inner));
    line.resize(inner, ' ');
    static constexpr std::string_view side = "║"_cp, sideAndShadow = "║░"_cp;
    return " " + std::string(side) + line + std::string(sideAndShadow);
}

// The line read is not a log, or its records are cut, or it is the log of other rules
// (`otherRules`, which the box then names with the option that reads it): the box over
// the dialog, until a key.
void showCorruptFileMessage(System& sys, const RuleSet* otherRules = nullptr) {
    playTune(sys, Tune::keyRejected);
    playTune(sys, Tune::keyRejected);
    setColours(sys, pair2);
    // The upper rows carry a blank on each side and start a column further left.
    static constexpr std::string_view notALog[] = {
        " ╔══════════════════════════════╗ "_cp, " ║     Corrupt data in file     ║░"_cp,
        " ║              or              ║░"_cp, " ║        Not a log file        ║░"_cp,
        " ║                              ║░"_cp};
    std::string upper[std::size(notALog)];
    std::copy(std::begin(notALog), std::end(notALog), std::begin(upper));
    if (otherRules != nullptr) {
        upper[1] = boxLine("A log of the " + std::string(otherRules->name) + " rules");
        upper[2] = boxLine("start with");
        upper[3] = boxLine("--rules=" + std::string(otherRules->name));
    }
    const std::string_view upperLines[] = {upper[0], upper[1], upper[2], upper[3], upper[4]};
    static constexpr std::string_view lower[] = {
        "║                              ║░"_cp, "╟──────────────────────────────╢░"_cp,
        "║  Strike any key to continue  ║░"_cp, "╚══════════════════════════════╝░"_cp,
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"_cp};
    drawLines(sys, 13, 4, upperLines);
    drawBox(sys, 18, 5, lower);
    setColours(sys, pair2, Look::blink);
    writeAt(sys, 18, 9, "*** FILE  NOT LOADED ***");
    setColours(sys, pair2);
    waitForKey(sys);
    playTune(sys, Tune::acknowledge);
}

// Reads and checks the whole file before anything in memory changes, so a failure of any
// kind leaves the log, the parameters and the counters as they were. False after a
// failure, reported and with the dialog ready for more editing; a loaded file is
// announced in the panel until a key.
bool loadLogFile(System& sys, const std::string& name) {
    playTune(sys, Tune::keyAccepted);
    blankPanel(sys);
    drawBanner(sys, Banner::checkingDisk);
    setColours(sys, pair1);
    locate(sys, 20, 1);

    // The new text takes the old one's place in the text storage.
    std::size_t room = std::size_t{freeTextSpace(sys)} + sys.log.logText.size() + sys.log.details.size();
    // One byte more than the room tells a file too big; a file with details has the line
    // ends of its second line besides.
    std::size_t readLimit = room + 1 + (sys.rules.detailLength > 0 ? detailLineEnds : 0);
    std::string bytes;
    try {
        bytes = sys.platform.files.readFile(fileNameOf(name), readLimit);
    } catch (const PlatformError& failure) {
        showDialogError(sys, loadDialogLook, failure.code());
        return false;
    }

    blankMessageRows(sys);
    locate(sys, 20, 1);
    blankPanel(sys);
    drawBanner(sys, Banner::loadingFile);

    LogFileRead read = readLogFileBytes(bytes, room, sys.stationParameters.powerMultiplier, sys.rules);
    switch (read.problem) {
    case LogFileRead::Problem::none: break;
    case LogFileRead::Problem::nothingToRead: showDialogError(sys, loadDialogLook, inputPastEnd); return false;
    case LogFileRead::Problem::tooBig: showDialogError(sys, loadDialogLook, outOfTextStorage); return false;
    case LogFileRead::Problem::notALog:
    case LogFileRead::Problem::otherRules:
        showCorruptFileMessage(sys, read.otherRules);
        drawFileDialog(sys, loadDialogLook, name, true);
        return false;
    }
    QsoLog loaded =
        logFromLoadedLine(LogText(read.line), read.header.bandModeCounts, sys.rules, std::string(read.details));
    adoptLoadedLog(sys, std::move(loaded), read.header.stationParameters, name);
    playTune(sys, Tune::success);

    setColours(sys, pair3);
    writeAt(sys, 5, 1, std::string(39, ' '));
    drawTitleLine(sys, 5, true);
    setColours(sys, pair2);
    writeAt(sys, 14, 5, "     ***  FILE  LOADED  ***     ");
    writeAt(sys, 15, 4, panelDivider);
    writeAt(sys, 16, 5, "     Strike any key to exit     ");
    waitForKey(sys);
    playTune(sys, Tune::keyAccepted);
    return true;
}

bool confirmOverwrite(System& sys) {
    playTune(sys, Tune::acknowledge);
    blankMessageRows(sys);
    setColours(sys, pair2);
    writeAt(sys, 14, 5, "                     overwrite? ");
    setColours(sys, pair2, Look::blink);
    writeAt(sys, 14, 6, "FILE ALREADY EXISTS");
    setColours(sys, pair2);
    writeAt(sys, 15, 4, panelDivider);
    writeAt(sys, 16, 5, " ESC·abort            ·YES/SAVE "_cp);
    locate(sys, 16, 25);
    drawEnterSymbol(sys);
    if (!enterOrEsc(sys)) return false;
    playTune(sys, Tune::keyAccepted);
    return true;
}

// The write phase: the header takes the current parameters and counters, and the file
// is replaced as a whole (a failure leaves any old file as it was).
bool writeLogFile(System& sys, const std::string& name) {
    blankMessageRows(sys);
    locate(sys, 20, 1);
    blankPanel(sys);
    drawBanner(sys, Banner::savingFile);
    buildLogHeader(sys.log.logText, sys.stationParameters, sys.log.bandModeCounts, sys.rules);
    try {
        sys.platform.files.writeFile(fileNameOf(name), logFileBytes(sys.log.logText, sys.log.details, sys.rules));
    } catch (const PlatformError& failure) {
        showDialogError(sys, saveDialogLook, failure.code());
        return false;
    }
    noteSaved(sys, name);
    playTune(sys, Tune::success);

    setColours(sys, pair2);
    writeAt(sys, 14, 5, "      ***  FILE SAVED  ***      ");
    writeAt(sys, 15, 4, panelDivider);
    writeAt(sys, 16, 5, std::string(32, ' '));
    setColours(sys, pair2, Look::blink);
    writeAt(sys, 16, 15, "Please wait!");
    setColours(sys, pair2);
    for (int i = 0; i < 6; ++i) pauseShort(sys);
    return true;
}

// The existence test, the question when the file is there, and the write. False when
// the operator goes on editing.
bool saveLogFile(System& sys, const std::string& name) {
    playTune(sys, Tune::keyAccepted);
    blankPanel(sys);
    drawBanner(sys, Banner::checkingDisk);
    setColours(sys, pair1);
    locate(sys, 20, 1);
    try {
        sys.platform.files.probe(fileNameOf(name));
    } catch (const PlatformError& failure) {
        // No such file is the usual case: straight on with the write, without a word.
        if (failure.code() == fileNotFound) return writeLogFile(sys, name);
        showDialogError(sys, saveDialogLook, failure.code());
        return false;
    }
    if (!confirmOverwrite(sys)) {
        drawFileDialog(sys, saveDialogLook, name, false);
        return false;
    }
    return writeLogFile(sys, name);
}

// The dialog's editor loop, on a drawn dialog, until a load or Esc.
Next editAndLoad(System& sys, std::string name) {
    for (;;) {
        switch (runFileNameEditor(sys, name)) {
        case EditorExit::escape: return Next::mainMenu;
        case EditorExit::listFiles:
            playTune(sys, Tune::keyAccepted);
            showLogFileList(sys);
            drawFileDialog(sys, loadDialogLook, name, true);
            break;
        case EditorExit::enter:
            if (!confirmLoad(sys)) {
                drawFileDialog(sys, loadDialogLook, name, false);
                break;
            }
            if (loadLogFile(sys, name)) return Next::mainMenu;
            break;
        }
    }
}

}  // namespace

std::optional<std::string> logNameFromArgument(std::string_view argument) {
    std::string name;
    for (char c : argument) name += keys::upperCase(std::string(1, c));  // as typed into the field
    if (name.size() >= logFileExtension.size() && name.ends_with(logFileExtension))
        name.resize(name.size() - logFileExtension.size());
    if (name.empty() || name.size() > maxFileNameLength) return std::nullopt;
    for (char c : name)
        if (!isNameCharacter(c)) return std::nullopt;
    return name;
}

Next runLoadDialog(System& sys) {
    std::string name = sys.lastFileName.substr(0, maxFileNameLength);
    drawFileDialog(sys, loadDialogLook, name, true);
    return editAndLoad(sys, name);
}

Next loadNamedLog(System& sys, const std::string& name) {
    drawFileDialog(sys, loadDialogLook, name, true);
    if (sys.unsavedChanges && !confirmLoad(sys)) {
        drawFileDialog(sys, loadDialogLook, name, false);
        return editAndLoad(sys, name);
    }
    if (loadLogFile(sys, name)) return Next::mainMenu;
    return editAndLoad(sys, name);
}

Next runSaveDialog(System& sys) {
    std::string name = sys.lastFileName.substr(0, maxFileNameLength);
    drawFileDialog(sys, saveDialogLook, name, true);
    for (;;) {
        switch (runFileNameEditor(sys, name)) {
        case EditorExit::escape: return Next::logScreen;
        case EditorExit::listFiles:
            playTune(sys, Tune::keyAccepted);
            showLogFileList(sys);
            drawFileDialog(sys, saveDialogLook, name, true);
            break;
        case EditorExit::enter:
            if (saveLogFile(sys, name)) return Next::logScreen;
            break;
        }
    }
}

}  // namespace qx0z
