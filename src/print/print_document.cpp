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

// The summary's table rows end in the same column for every band/mode, so that the
// counts stand one under the other from column 50.
constexpr int countColumn = 50;
constexpr int categoryIndent = 34;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

struct Section {
    char code;
    std::string label;  // the summary row
    int indent;
    std::string header;
};

// "40m ······ SSB ······", indented to end before the count's column; "[40m SSB,".
Section sectionOf(const RuleSet& rules, int k) {
    constexpr std::size_t modeAndDots = 9;
    const Band& band = rules.bandOf(k);
    const Mode& mode = rules.modeOf(k);
    std::string label = std::string(band.name) + " " + repeat("·"_cp, 6) + " " + std::string(mode.name) + " " +
                        repeat("·"_cp, static_cast<int>(modeAndDots - mode.name.size()));
    return {rules.codeOf(k), label, countColumn - 1 - static_cast<int>(label.size()),
            "[" + std::string(band.name) + " " + std::string(mode.name) + ","};
}

// A line centred on the page as the summary's lines are.
std::string centred(std::string_view text) {
    return blanks((pageWidth - static_cast<int>(text.size())) / 2) + std::string(text);
}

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
        const RuleSet& rules = sys_.rules;
        if (rules.exchange)
            line(centred("Class - " + classText(params) + "   Section - " + params.section));
        else
            line(blanks(categoryIndent) + "Category - " + params.category);
        for (const PowerClass& power : rules.powerClasses)
            if (params.powerClass == power.label && !power.printed.empty()) line(centred(power.printed));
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
        const int modes = rules.modeCount();
        for (int k = 0; k < rules.bandModeCount(); ++k) {
            const Section s = sectionOf(rules, k);
            if (counts[static_cast<std::size_t>(k)] > 0) {
                line(blanks(s.indent) + s.label + number(counts[static_cast<std::size_t>(k)]));
                ++linesOnPage_;
            }
            // After each band's last mode (each CW code of the classic rules).
            if (k % modes == modes - 1 && escPressed()) return PrintOutcome::aborted;
        }
        line("");
        ++linesOnPage_;
        line(repeat("─"_cp, ruleLength));
        ++linesOnPage_;
        if (escPressed() || escPressed()) return PrintOutcome::aborted;
        for (int k = 0; k < rules.bandModeCount(); ++k) {
            const Section s = sectionOf(rules, k);
            if (counts[static_cast<std::size_t>(k)] > 0) {
                breakPageBeforeSection();
                line("");
                line("");
                line(s.header + number(counts[static_cast<std::size_t>(k)]) + "QSOs]");
                linesOnPage_ += 3;
                printSectionCalls(s.code);
            }
            if (k < rules.bandModeCount() - 1 && escPressed()) return PrintOutcome::aborted;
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
