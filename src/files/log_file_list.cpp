// LIST OF LOG FILES: the drive probe, the listing written into the scrolling window of
// rows 7 to 21, and the list error report.
#include "files/log_file_list.h"

#include <vector>

#include "platform/cp437.h"
#include "ui/error_reports.h"
#include "ui/screen.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

constexpr int windowTop = 7;
constexpr int windowBottom = 21;
// Names side by side, each in 13 places ("DAY1    .FDD" and a blank); a longer name takes
// as many places as it needs. No line fills the row, so none wraps on its own.
constexpr std::size_t columnWidth = 13;
constexpr std::size_t columnsPerLine = 3;
constexpr std::size_t lineWidth = columnWidth * columnsPerLine - 1;

std::string withoutTrailingBlanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::vector<std::string> listingLines(const FileSystem::Listing& listing) {
    std::vector<std::string> lines{listing.directory.substr(0, lineWidth)};
    std::string line;
    std::size_t used = 0;
    for (const std::string& name : listing.names) {
        std::string shown = name.substr(0, lineWidth);
        std::size_t span = (shown.size() + columnWidth) / columnWidth;
        if (used + span > columnsPerLine) {
            lines.push_back(withoutTrailingBlanks(line));
            line.clear();
            used = 0;
        }
        shown.resize(span * columnWidth, ' ');
        line += shown;
        used += span;
    }
    if (used > 0) lines.push_back(withoutTrailingBlanks(line));
    lines.push_back(" " + decimal(static_cast<long long>(listing.freeBytes)) + " Bytes free");
    return lines;
}

// Into the window from its top: when the lines are more than its rows, it scrolls and
// the last ones stay in sight.
void writeListing(System& sys, const FileSystem::Listing& listing) {
    std::vector<std::string> lines = listingLines(listing);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) sys.platform.screen.newLine();
        write(sys, lines[i]);
    }
}

void showListError(System& sys, int code) {
    setColours(sys, pair5);
    bool nothingFound = code == fileNotFound;
    if (nothingFound) {
        playTune(sys, Tune::acknowledge);
    } else {
        playTune(sys, Tune::keyRejected);
        playTune(sys, Tune::keyRejected);
    }
    writeErrorMessage(sys, errorMessageFor(Handler::list, code), code, 12, pair5, !nothingFound);
}

}  // namespace

void showLogFileList(System& sys) {
    clearScreen(sys, pair5);
    drawTitleLine(sys, 1, true);
    setColours(sys, pair7);
    writeAt(sys, 2, 2, "╔════════════════════════════════════╗"_cp);
    writeAt(sys, 3, 2, "║ LIST OF LOG FILES on default drive ║"_cp);
    writeAt(sys, 4, 2, "╚════════════════════════════════════╝"_cp);
    setColours(sys, pair5, Look::blink);
    writeAt(sys, 6, 17, "WORKING !");
    setColours(sys, pair5);
    locate(sys, 11, 1);

    // Wakes the drive before the listing; whatever it finds is of no interest.
    try {
        sys.platform.files.probe("123456789");
    } catch (const PlatformError&) {
    }

    setColours(sys, pair5);
    for (int row = 11; row <= 14; ++row) writeAt(sys, row, 1, std::string(screenColumns, ' '));
    locate(sys, 11, 1);
    sys.platform.screen.setWindow(windowTop, windowBottom);
    try {
        writeListing(sys, sys.platform.files.list("*.FDD"));
        playTune(sys, Tune::acknowledge);
    } catch (const PlatformError& failure) {
        showListError(sys, failure.code());
    }

    setColours(sys, pair5);
    sys.platform.screen.resetWindow();
    writeAt(sys, 6, 17, "         ");
    drawReturnKeyBox(sys, 22);
    setColours(sys, pair5);
    waitForKey(sys);
    playTune(sys, Tune::acknowledge);
}

}  // namespace qx0z
