// The dialog box, the name field and its editor, the panel and its banners, and the
// dialog error report, shared by LOAD FILE and SAVE FILE.
#include "files/file_dialog_parts.h"

#include <algorithm>

#include "platform/cp437.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/tunes.h"

namespace qx0z {

const DialogLook loadDialogLook{
    "║       LOAD FILE  from disk       ║░"_cp,
    "║│ F3·list of files         ·LOAD │║░"_cp,
    " F3·list of files         ·LOAD "_cp,
    Handler::load,
};

const DialogLook saveDialogLook{
    "║        SAVE FILE  to disk        ║░"_cp,
    "║│ F3·list of files         ·SAVE │║░"_cp,
    " F3·list of files         ·SAVE "_cp,
    Handler::save,
};

namespace {

constexpr int fieldRow = 11;
constexpr int fieldCol = 15;
constexpr std::string_view panelDivider = "├────────────────────────────────┤"_cp;
constexpr std::string_view blank32 = "                                ";
constexpr std::string_view blank40 = "                                        ";

// The name field's colours: pair5's foreground on pair2's background.
void writeField(System& sys, std::string_view text) {
    setMixedColours(sys, pair5, pair2);
    writeAt(sys, fieldRow, fieldCol, text);
    setColours(sys, pair2);
}

struct BannerLines {
    int col;
    std::string_view top, middle, bottom;
    bool middleBlinks;
};

BannerLines linesOf(Banner banner) {
    switch (banner) {
    case Banner::checkingDisk: return {13, "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀"_cp, " CHECKING  DISK ", "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄"_cp, false};
    case Banner::loadingFile: return {14, "▀▀▀▀▀▀▀▀▀▀▀▀▀▀"_cp, " LOADING FILE ", "▄▄▄▄▄▄▄▄▄▄▄▄▄▄"_cp, true};
    case Banner::savingFile: return {14, "▀▀▀▀▀▀▀▀▀▀▀▀▀▀"_cp, " SAVING  FILE ", "▄▄▄▄▄▄▄▄▄▄▄▄▄▄"_cp, true};
    }
    return {};
}

}  // namespace

bool isNameCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' || c == '\\'; }

void drawFileDialog(System& sys, const DialogLook& look, const std::string& name, bool clear) {
    if (clear) clearScreen(sys, pair1);
    setColours(sys, pair3);
    drawTitleLine(sys, 5, true);
    setColours(sys, pair2);
    const std::string_view box[] = {
        "╔══════════════════════════════════╗"_cp,  look.titleRow,
        "╟──────────────────────────────────╢░"_cp, "║                                  ║░"_cp,
        "║ FILENAME:                        ║░"_cp,  "║                                  ║░"_cp,
        "║┌────────────────────────────────┐║░"_cp, "║│ Enter filename (w/o extension) │║░"_cp,
        "║├────────────────────────────────┤║░"_cp, look.keysRow,
        "║└────────────────────────────────┘║░"_cp, "╚══════════════════════════════════╝░"_cp,
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"_cp,
    };
    drawBox(sys, 7, 3, box);
    locate(sys, 16, 29);
    drawEnterSymbol(sys);
    writeField(sys, blank32.substr(0, maxFileNameLength));
    writeField(sys, name);
    flushKeys(sys);
}

EditorExit runFileNameEditor(System& sys, std::string& name) {
    for (;;) {
        // Right after the name, or on its last character when the field is full.
        locate(sys, fieldRow, fieldCol + static_cast<int>(std::min(name.size(), maxFileNameLength - 1)));
        showCursor(sys, true);
        std::string key = keys::upperCase(nextKey(sys));
        if (key == keys::Left || key == keys::Backspace) {
            if (name.empty()) {
                playTune(sys, Tune::keyRejected);
                continue;
            }
            name.pop_back();
            showCursor(sys, false);
            writeField(sys, name.substr(0, maxFileNameLength) + "  ");
        } else if (key.size() == 1 && isNameCharacter(key[0])) {
            if (name.size() >= maxFileNameLength) {
                playTune(sys, Tune::keyRejected);
                continue;
            }
            name += key;
            showCursor(sys, false);
            writeField(sys, name);
            playTune(sys, Tune::acknowledge);
        } else if (key == keys::F3 || key == keys::Enter || key == keys::Esc) {
            showCursor(sys, false);
            return key == keys::F3      ? EditorExit::listFiles
                   : key == keys::Enter ? EditorExit::enter
                                        : EditorExit::escape;
        } else {
            playTune(sys, Tune::keyRejected);
        }
    }
}

void blankPanel(System& sys) {
    setColours(sys, pair2);
    writeAt(sys, 14, 5, blank32);
    writeAt(sys, 15, 4, "│                                │"_cp);
    writeAt(sys, 16, 5, blank32);
}

void restorePanel(System& sys, const DialogLook& look) {
    setColours(sys, pair2);
    writeAt(sys, 14, 5, " Enter filename (w/o extension) ");
    writeAt(sys, 15, 4, panelDivider);
    writeAt(sys, 16, 5, look.panelKeys);
    locate(sys, 16, 29);
    drawEnterSymbol(sys);
}

void blankMessageRows(System& sys) {
    setColours(sys, pair1);
    for (int row = 20; row <= 23; ++row) writeAt(sys, row, 1, blank40);
}

void drawBanner(System& sys, Banner banner) {
    BannerLines lines = linesOf(banner);
    setColours(sys, pair2, Look::reversed);
    writeAt(sys, 14, lines.col, lines.top);
    setColours(sys, pair2, lines.middleBlinks ? Look::blinkReversed : Look::reversed);
    writeAt(sys, 15, lines.col, lines.middle);
    setColours(sys, pair2, Look::reversed);
    writeAt(sys, 16, lines.col, lines.bottom);
    setColours(sys, pair2);
}

void showDialogError(System& sys, const DialogLook& look, int code) {
    playTune(sys, Tune::keyRejected);
    playTune(sys, Tune::keyRejected);
    setColours(sys, pair2);
    writeAt(sys, 14, 5, blank32);
    writeAt(sys, 15, 4, panelDivider);
    writeAt(sys, 16, 5, "   Strike any key to continue   ");
    blankMessageRows(sys);
    writeErrorMessage(sys, errorMessageFor(look.handler, code), code, 14, pair2, true);
    waitForKey(sys);
    playTune(sys, Tune::acknowledge);
    restorePanel(sys, look);
}

}  // namespace qx0z
