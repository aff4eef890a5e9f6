// Writing the printed log, line by line, with the page count kept by the program.
#include "print/print_document.h"

#include <algorithm>
#include <string_view>

#include "platform/cp437.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

constexpr std::string_view lineEnd = "\r\n";
constexpr char formFeed = '\f';
constexpr int pageWidth = 80;
constexpr int pageColumn = 71;         // where "Page" starts on every heading
constexpr int lastSectionStart = 57;   // a section header asked for on a later line opens a page
constexpr int lastCallLine = 60;       // after this line a section goes on on the next page
constexpr std::size_t callLineRoom = 76;  // calls per line, not counting their separators
constexpr int ruleLength = 79;

struct Section {
    char code;
    std::string_view label;  // the summary row
    int indent;
    std::string_view header;
};

constexpr Section sections[] = {
    {'A', "160m ······ SSB ······"_cp, 27, "[160m SSB,"}, {'B', "160m ······ CW ·······"_cp, 27, "[160m CW,"},
    {'C', "80m ······ SSB ······"_cp, 28, "[80m SSB,"},   {'D', "80m ······ CW ·······"_cp, 28, "[80m CW,"},
    {'E', "40m ······ SSB ······"_cp, 28, "[40m SSB,"},   {'F', "40m ······ CW ·······"_cp, 28, "[40m CW,"},
    {'G', "20m ······ SSB ······"_cp, 28, "[20m SSB,"},   {'H', "20m ······ CW ·······"_cp, 28, "[20m CW,"},
    {'I', "17m ······ SSB ······"_cp, 28, "[17m SSB,"},   {'J', "17m ······ CW ·······"_cp, 28, "[17m CW,"},
    {'K', "15m ······ SSB ······"_cp, 28, "[15m SSB,"},   {'L', "15m ······ CW ·······"_cp, 28, "[15m CW,"},
    {'M', "12m ······ SSB ······"_cp, 28, "[12m SSB,"},   {'N', "12m ······ CW ·······"_cp, 28, "[12m CW,"},
    {'O', "10m ······ SSB ······"_cp, 28, "[10m SSB,"},   {'P', "10m ······ CW ·······"_cp, 28, "[10m CW,"},
};

// The power line of each class that has one; other classes print none.
struct PowerLine {
    std::string_view powerClass;
    int indent;
    std::string_view text;
};
constexpr PowerLine powerLines[] = {
    {"5W-BAT", 35, "Power < 5W"},
    {"··150W"_cp, 34, "Power < 150W"},
    {"·1500W"_cp, 34, "Power <1500W"},
};

std::string blanks(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

// Every printed number: one blank, the digits, one blank.
std::string number(long long value) { return " " + decimal(value) + " "; }

class Document {
public:
    explicit Document(System& sys) : sys_(sys), printer_(sys.platform.printer) {}

    PrintOutcome print() {
        printer_.beginDocument();
        PrintOutcome outcome = body();
        printer_.endDocument();
        return outcome;
    }

private:
    void line(std::string_view text) {
        std::string bytes(text);
        bytes += lineEnd;
        printer_.write(bytes);
    }

    // The Esc check between the parts of the document; other keys are dropped.
    bool escPressed() {
        if (readKey(sys_) != keys::Esc) return false;
        playTune(sys_, Tune::keyAccepted);
        return true;
    }

    void printHeadingLine(bool withFormFeed) {
        std::string title = printTitle(sys_.stationParameters);
        std::string text = withFormFeed ? std::string(1, formFeed) : std::string();
        int titleCol = (pageWidth - static_cast<int>(title.size())) / 2 + 1;
        text += blanks(titleCol - 1) + title;
        text += blanks(pageColumn - (titleCol + static_cast<int>(title.size())));
        text += "Page" + number(pageNumber_);
        line(text);
    }

    void breakPageBeforeSection() {
        if (linesOnPage_ <= lastSectionStart) return;
        ++pageNumber_;
        printHeadingLine(true);
        linesOnPage_ = 2;
    }

    // The calls of one band/mode in the order of the copy, as many to a line as fit.
    void printSectionCalls(char code) {
        const LogText& copy = sys_.printCopy;
        const char mark[] = {code, '>'};
        std::string callLine;
        std::size_t p = firstRecord;
        for (;;) {
            std::size_t found = copy.find(std::string_view(mark, 2), p - 1);
            if (found == std::string::npos) break;
            found += 1;  // as a position counted from 1
            std::string_view field = slice(copy, found + 2, 10);
            std::size_t close = field.find('<', 1);
            std::string_view call = close == std::string_view::npos ? field : field.substr(0, close);
            if (callLine.size() + call.size() > callLineRoom) {
                line(callLine);
                callLine.clear();
                ++linesOnPage_;
                if (linesOnPage_ > lastCallLine) {
                    line("(continued on next page)");
                    ++pageNumber_;
                    printHeadingLine(true);
                    line("");
                    line("(continued from last page)");
                    linesOnPage_ = 4;
                }
            }
            // A line holding fewer than three characters counts as empty.
            if (callLine.size() < 3) {
                callLine = call;
            } else {
                callLine += "  ";
                callLine += call;
            }
            p = found + 2;
        }
        line(callLine);
        ++linesOnPage_;
    }

    PrintOutcome body() {
        const StationParameters& params = sys_.stationParameters;
        const auto& counts = sys_.log.bandModeCounts;
        pageNumber_ = 1;
        if (escPressed()) return PrintOutcome::aborted;
        printHeadingLine(false);
        linesOnPage_ = 2;
        if (escPressed()) return PrintOutcome::aborted;
        line("");
        line(blanks(34) + "Category - " + params.category);
        for (const PowerLine& power : powerLines)
            if (params.powerClass == power.powerClass) line(blanks(power.indent) + std::string(power.text));
        line("");
        if (escPressed()) return PrintOutcome::aborted;
        recomputeQsoTotal(sys_.log);
        int total = sys_.log.qsoTotal;
        line(blanks(total < 10 ? 33 : total < 1000 ? 32 : 31) + "Total QSOs =" + number(total));
        line("");
        linesOnPage_ = 8;
        if (escPressed()) return PrintOutcome::aborted;
        line(blanks(27) + "Band       Mode       QSOs");
        line(blanks(27) + std::string("────       ────       ────"_cp));
        linesOnPage_ = 10;
        if (escPressed()) return PrintOutcome::aborted;
        for (int k = 0; k < bandModeCount; ++k) {
            const Section& s = sections[k];
            if (counts[k] > 0) {
                line(blanks(s.indent) + std::string(s.label) + number(counts[k]));
                ++linesOnPage_;
            }
            if (k % 2 == 1 && escPressed()) return PrintOutcome::aborted;  // after each CW code
        }
        line("");
        ++linesOnPage_;
        line(repeat("─"_cp, ruleLength));
        ++linesOnPage_;
        if (escPressed() || escPressed()) return PrintOutcome::aborted;
        for (int k = 0; k < bandModeCount; ++k) {
            const Section& s = sections[k];
            if (counts[k] > 0) {
                breakPageBeforeSection();
                line("");
                line("");
                line(std::string(s.header) + number(counts[k]) + "QSOs]");
                linesOnPage_ += 3;
                printSectionCalls(s.code);
            }
            if (k < bandModeCount - 1 && escPressed()) return PrintOutcome::aborted;
        }
        printer_.write(std::string(1, formFeed));
        return PrintOutcome::completed;
    }

    System& sys_;
    Printer& printer_;
    int pageNumber_ = 1;
    int linesOnPage_ = 1;
};

}  // namespace

std::string printTitle(const StationParameters& params) {
    std::string title;
    if (!params.ownCall.empty()) title += params.ownCall + " ";
    if (!params.contestYear.empty()) title += params.contestYear + " ";
    return title + "\"FIELD DAY LOG\"";
}

PrintOutcome printLogDocument(System& sys) { return Document(sys).print(); }

}  // namespace qx0z
