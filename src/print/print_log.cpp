// The PRINT LOG screen: its menu, the sort and printing screens, the sort of the
// print copy with its abort key, and the printer handler around it all.
#include "print/print_log.h"

#include "platform/cp437.h"
#include "platform/platform_error.h"
#include "print/print_document.h"
#include "ui/arrow_menu.h"
#include "ui/error_reports.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/status_facts.h"
#include "ui/status_line.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

constexpr ArrowMenu menu{.firstRow = 13, .lastRow = 14, .col = 14};
// How long the status line names where the printout went.
constexpr double printedToSeconds = 5.0;
constexpr double sortPauseSeconds = 1.0;
// Below this many records the sort screen stays up for the pause.
constexpr std::size_t pauseBelowRecords = 16;

constexpr std::string_view menuBox[] = {
    "╔═══════════════════════╗"_cp,
    "║       PRINT LOG       ║░"_cp,
    "╟───────────────────────╢░"_cp,
    "║       1               ║░"_cp,
    "║       2 MAIN MENU     ║░"_cp,
    "╚═══════════════════════╝░"_cp,
    "░░░░░░░░░░░░░░░░░░░░░░░░░"_cp,
};
constexpr std::string_view messageBox[] = {
    "╔═════════════════════════════╗"_cp,
    "║                             ║░"_cp,
    "╚═════════════════════════════╝░"_cp,
    "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"_cp,
};
constexpr std::string_view sortBox[] = {
    "╔═══════════════════════════════════╗"_cp,
    "║                                   ║░"_cp,
    "╟───────────────────────────────────╢░"_cp,
    "║  Approximate SORT Time (8Mhz XT)  ║░"_cp,
    "║  ───────────────────────────────  ║░"_cp,
    "║         250 QSOs = 2 Mins         ║░"_cp,
    "║         500 QSOs = 6 Mins         ║░"_cp,
    "║        1000 QSOs = 18 Mins        ║░"_cp,
    "╚═══════════════════════════════════╝░"_cp,
    "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"_cp,
};

void drawMenuScreen(System& sys, bool needsSort) {
    openScreen(sys, 7);
    drawBox(sys, 10, 8, menuBox);
    writeAt(sys, 13, 18, needsSort ? "SORT/PRINT" : "PRINT");
}

// The box of the empty-log and printing screens.
void drawMessageBox(System& sys) {
    openScreen(sys, 7);
    drawBox(sys, 10, 5, messageBox);
}

void drawEmptyLogScreen(System& sys) {
    drawMessageBox(sys);
    setMixedColours(sys, pair5, pair2, true);
    writeAt(sys, 11, 9, "LOG IS EMPTY .. NO QSOs");
    setColours(sys, pair3);
    writeAt(sys, 16, 9, "Strike ANY key to return");
    setColours(sys, pair2);
}

void drawSortScreen(System& sys) {
    openScreen(sys, 5);
    drawBox(sys, 8, 2, sortBox);
    setMixedColours(sys, pair5, pair2);
    writeAt(sys, 9, 6, "SORTING QSOs ..");
    setMixedColours(sys, pair5, pair2, true);
    writeAt(sys, 9, 22, "Please Wait !");
    drawKeyHelp(sys, 20, 16, "ESC·Abort"_cp, pair3);
    setColours(sys, pair2);
}

void drawPrintingScreen(System& sys) {
    drawMessageBox(sys);
    setMixedColours(sys, pair5, pair2, true);
    writeAt(sys, 11, 6, " ****  P R I N T I N G  **** ");
    setColours(sys, pair3);
    writeAt(sys, 16, 12, "ESC·abort printing"_cp);
    setColours(sys, pair2);
}

// A pause that a key ends early; the key stays for the next read. Sleeps to its end
// unless a key or a wake comes first.
void pauseUntilKey(System& sys, double seconds) {
    Clock& clock = sys.platform.clock;
    double start = clock.secondsSinceMidnight();
    for (;;) {
        if (sys.platform.keyPending()) return;
        double now = clock.secondsSinceMidnight();
        if (now - start >= seconds || now < start) return;  // or the clock passed midnight
        idle(sys, start + seconds - now);
    }
}

// "PRINTED TO FILE day1.txt": where the printer put the document, for the status line.
// A name too long for the line keeps its end, which tells the file.
std::string printedToText(const PrintDestination& where) {
    std::string text;
    switch (where.kind) {
    case PrintDestination::Kind::unknown: return "";
    case PrintDestination::Kind::queue:
        if (where.name.empty()) return "PRINTED TO THE DEFAULT PRINT QUEUE";
        text = "PRINTED TO QUEUE ";
        break;
    case PrintDestination::Kind::device: text = "PRINTED TO DEVICE "; break;
    case PrintDestination::Kind::file: text = "PRINTED TO FILE "; break;
    }
    std::string name = utf8ToCp437(where.name);
    std::size_t room = screenColumns - text.size();
    if (name.size() > room) name = "..." + name.substr(name.size() - (room - 3));
    return text + name;
}

// The menu: true for item 1 (sort and print), false for leaving.
bool chooseFromMenu(System& sys, bool needsSort) {
    drawMenuScreen(sys, needsSort);
    int row = menu.firstRow;
    drawArrow(sys, menu, row);
    flushKeys(sys);
    for (;;) {
        std::string key = nextKey(sys);
        if (key == "1" || key == "2") {
            playTune(sys, Tune::keyAccepted);
            moveArrow(sys, menu, row, key == "1" ? menu.firstRow : menu.lastRow);
            pauseShort(sys);
            return key == "1";
        }
        if (stepArrow(sys, menu, row, key)) continue;
        if (key == keys::Enter) {
            playTune(sys, Tune::keyAccepted);
            return row == menu.firstRow;
        } else if (key == keys::Esc) {
            return false;
        } else {
            playTune(sys, Tune::keyRejected);
        }
    }
}

}  // namespace

SortOutcome sortPrintCopy(System& sys, bool& needsSort) {
    if (recordCount(sys.printCopy) < pauseBelowRecords) pauseUntilKey(sys, sortPauseSeconds);
    SortHooks hooks;
    hooks.afterComparison = [&sys] { return readKey(sys) == keys::Esc; };
    if (sortRecords(sys.printCopy, hooks) == SortOutcome::aborted) {
        playTune(sys, Tune::keyAccepted);
        needsSort = true;
        return SortOutcome::aborted;
    }
    needsSort = false;
    return SortOutcome::completed;
}

void printLogScreen(System& sys, bool& needsSort) {
    for (;;) {
        if (!chooseFromMenu(sys, needsSort)) {
            sys.printCopy.clear();
            return;
        }
        if (sys.log.logText.size() < LOG_HEADER_LENGTH + QSO_RECORD_LENGTH) {
            drawEmptyLogScreen(sys);
            nextKey(sys);
            playTune(sys, Tune::keyAccepted);
            continue;
        }
        if (needsSort) {
            drawSortScreen(sys);
            if (sortPrintCopy(sys, needsSort) == SortOutcome::aborted) continue;
        }
        drawPrintingScreen(sys);
        if (printLogDocument(sys) != PrintOutcome::completed) continue;
        std::string printedTo = printedToText(sys.platform.printer.destination());
        if (!printedTo.empty()) setStatusFor(sys, StatusSlot::printer, printedStatus(printedTo), printedToSeconds);
    }
}

Next printLog(System& sys) {
    // The copy needs text storage like any text; without room the general handler
    // reports it, since the printer handler is not armed yet.
    if (freeTextSpace(sys) < sys.log.logText.size()) throw PlatformError(outOfTextStorage);
    bool needsSort = true;
    sys.printCopy = sys.log.logText;
    for (;;) {
        try {
            printLogScreen(sys, needsSort);
            break;
        } catch (const PlatformError& failure) {
            // The printer handler: report, then the PRINT LOG screen again with the copy
            // and its sort state as they were.
            showSystemErrorScreen(sys, failure.code(), Handler::printer);
        }
    }
    sys.printCopy = LogText();
    return Next::mainMenu;
}

}  // namespace qx0z
