// The screens under today's rules: the LOG screen with its three mode rows and the
// exchange, SELECT BAND/MODE, PARAMETERS with the class, the section and the bonus claims
// over two pages, and the printout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "log/qso_details.h"
#include "print/print_document.h"

namespace qx0z::test {
namespace {

using Tunes = std::vector<std::string>;
const RuleSet& rules = currentRules;

char codeOf(std::string_view band, std::string_view mode) {
    for (int k = 0; k < rules.bandModeCount(); ++k)
        if (rules.bandOf(k).name == band && rules.modeOf(k).name == mode) return rules.codeOf(k);
    return 0;
}

// The record and the detail record of QSO `n` (from 1).
std::string recordOf(const System& sys, int n) {
    return sys.log.logText.substr(LOG_HEADER_LENGTH + static_cast<std::size_t>(n - 1) * QSO_RECORD_LENGTH,
                                  QSO_RECORD_LENGTH);
}
std::string detailOf(const System& sys, int n) {
    return sys.log.details.substr(static_cast<std::size_t>(n - 1) * qsoDetailLength, qsoDetailLength);
}

struct LogScreen {
    Harness h{rules};
    LogScreen() {
        h.setTime("14:07:00");
        h.start(Next::logScreen);
    }
    void lookUp(std::string_view call) {
        h.type(call);
        h.press(keys::Enter);
    }
};

TEST(CurrentLogScreen, ThreeModeRowsAndTheExchangeUnderTheCall) {
    LogScreen s;
    Harness& h = s.h;
    EXPECT_EQ(h.row(5), "║QSOs 160 80m 40m 20m 15m 10m  6m  2m  ║");
    EXPECT_EQ(h.row(7), "║  PH│   │   │   │   │   │   │   │   │ ║");
    EXPECT_EQ(h.row(8), "║    ├───┼───┼═══┼───┼───┼───┼───┼───┤ ║");  // 40 m PH
    EXPECT_EQ(h.row(11), "║  DG│   │   │   │   │   │   │   │   │ ║");
    EXPECT_EQ(h.row(12), "║    └───┴───┴───┴───┴───┴───┴───┴───┘ ║");
    EXPECT_EQ(h.row(14), "║QSOs│    │   UTC│14:07│   SCORE│    │ ║");
    EXPECT_EQ(h.row(15), "║    ├────┴────┐ ├─────┴────────┴────┤ ║");
    EXPECT_EQ(h.row(16), "║CALL│         │◄┤ *** R E A D Y *** │ ║");
    EXPECT_EQ(h.row(17), "║EXCH│         │ └───────────────────┘ ║");
    EXPECT_EQ(h.row(19), "╟──qso#──call───────utc────band───mode─╢");
    EXPECT_EQ(h.row(23), "╚══════════════════════════════════════╝");

    s.lookUp("W1AW");
    EXPECT_EQ(h.row(15), "║    ├────┴────┐ ╔═════╧════════╧════╗ ║");
    EXPECT_EQ(h.row(16), "║CALL│W1AW     ├►║ ∙∙∙ OK TO QSO ∙∙∙ ║ ║");
    EXPECT_EQ(h.row(19), "╟──qso#──call────╢                   ╟─╢");
    EXPECT_EQ(h.textAt(20, 19, 19), "  N E W   C A L L  ");
    EXPECT_EQ(h.row(23), "╚════════════════╩═══════════════════╩═╝");
    h.press(keys::Esc);
    EXPECT_EQ(h.row(15), "║    ├────┴────┐ ├─────┴────────┴────┤ ║");
    EXPECT_EQ(h.row(23), "╚══════════════════════════════════════╝");
}

TEST(CurrentLogScreen, TheExchangeIsCheckedAndKeptWithTheDateBesideTheRecord) {
    LogScreen s;
    Harness& h = s.h;
    s.lookUp("W1AW");
    h.type("2A XY");
    h.clearTunes();
    h.press(keys::Enter);
    EXPECT_EQ(h.textAt(16, 19, 19), " SECTION NOT KNOWN ");
    EXPECT_TRUE(h.cellAt(16, 20).blink);
    EXPECT_EQ(h.tunes(), Tunes{"tuneWarning"});
    EXPECT_EQ(recordCount(h.sys.log.logText), 0u);

    h.press(keys::Backspace);
    h.press(keys::Backspace);
    EXPECT_EQ(h.textAt(16, 19, 19), " ∙∙∙ OK TO QSO ∙∙∙ ");
    h.type("CT");
    EXPECT_EQ(h.textAt(17, 7, 9), "2A CT    ");
    h.press(keys::Enter);
    ASSERT_EQ(recordCount(h.sys.log.logText), 1u);
    EXPECT_EQ(recordOf(h.sys, 1), std::string(1, codeOf("40m", "PH")) + ">W1AW<xxxxx1xxx1407");
    EXPECT_EQ(detailOf(h.sys, 1), "20250628" "2Ax" "CTx" "xxxxxx");
    EXPECT_EQ(h.textAt(17, 7, 9), "         ");
    EXPECT_EQ(h.row(20), "║   1    W1AW      14:07    40    PH   ║");
    EXPECT_EQ(h.textAt(14, 34, 4), "   2");  // one phone QSO at 100 W

    // A class without its letter is refused before the section is looked at.
    s.lookUp("K1ABC");
    h.type("2 CT");
    h.press(keys::Enter);
    EXPECT_EQ(h.textAt(16, 19, 19), "CLASS FORMAT WRONG ");
}

TEST(CurrentLogScreen, SpaceDropsTheCallOnlyBeforeTheExchange) {
    LogScreen s;
    Harness& h = s.h;
    s.lookUp("G3ZZZ");
    h.clearTunes();
    h.press(keys::Space);
    EXPECT_EQ(h.tunes(), Tunes{"tuneCallCleared"});
    EXPECT_EQ(h.textAt(16, 7, 9), "         ");

    s.lookUp("G3ZZZ");
    h.type("1A");
    h.press(keys::Space);
    h.press(keys::Space);  // one blank between class and section is enough
    h.type("DX");
    EXPECT_EQ(h.textAt(17, 7, 9), "1A DX    ");
    h.press(keys::Enter);
    ASSERT_EQ(recordCount(h.sys.log.logText), 1u);
    EXPECT_EQ(detailOf(h.sys, 1).substr(8, 6), "1AxDXx");
}

TEST(CurrentLogScreen, AQsoKeepsTheFrequencyOfTheRadioItsBandModeCameFrom) {
    LogScreen s;
    Harness& h = s.h;
    h.sys.radioTunedCode = h.sys.log.currentBandMode;
    h.sys.radioTunedHertz = 7'185'499;
    s.lookUp("W1AW");
    h.type("2ACT");
    h.press(keys::Enter);
    // A band/mode chosen with F2 is not the radio's: no frequency.
    h.sys.radioTunedCode = codeOf("20m", "CW");
    s.lookUp("K1ABC");
    h.type("3ACT");
    h.press(keys::Enter);
    ASSERT_EQ(recordCount(h.sys.log.logText), 2u);
    EXPECT_EQ(detailOf(h.sys, 1).substr(14), "7185xx");
    EXPECT_EQ(detailOf(h.sys, 2).substr(14), "xxxxxx");
}

TEST(CurrentLogScreen, ADupeIsPerBandAndOneOfThreeModes) {
    LogScreen s;
    Harness& h = s.h;
    s.lookUp("W1AW");
    h.type("2ACT");
    h.press(keys::Enter);
    s.lookUp("W1AW");
    EXPECT_EQ(h.textAt(16, 20, 17), ">>>> D U P E <<<<");
    h.clearTunes();
    h.type("2");  // no exchange for a dupe
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyRejected"});
    h.press(keys::Esc);

    h.sys.log.currentBandMode = codeOf("40m", "DG");
    s.lookUp("W1AW");
    EXPECT_EQ(h.textAt(16, 19, 19), " ∙∙∙ OK TO QSO ∙∙∙ ");
    EXPECT_EQ(h.textAt(18, 19, 19), " wrkd 14:07 40 PH  ");
}

TEST(CurrentBandMode, TheCursorWalksThreeModeRows) {
    Harness h(rules);
    h.start(Next::bandMode);
    EXPECT_EQ(h.textAt(15, 2, 39), "║ DG│   │   │   │   │   │   │   │   │║░");
    EXPECT_EQ(h.textAt(18, 5, 7), "↑ ← ↓ →");
    h.press(keys::Down);
    h.press(keys::Down);
    h.clearTunes();
    h.press(keys::Down);
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyRejected"});
    for (int i = 0; i < 4; ++i) h.press(keys::Right);
    h.press(keys::Enter);
    EXPECT_EQ(h.sys.log.currentBandMode, codeOf("6m", "DG"));
    EXPECT_EQ(h.sys.log.bandModeMarker, (ScreenPos{12, 31}));
    EXPECT_EQ(h.textAt(12, 31, 3), "═══");  // on the LOG screen, under the 6 m DG cell
}

struct ParametersScreen {
    Harness h{rules};
    ParametersScreen() { h.start(Next::parameters); }
    void down(int times) {
        for (int i = 0; i < times; ++i) h.press(keys::Down);
    }
};

TEST(CurrentParameters, ClassSectionUtcAndTheFirstPageOfClaims) {
    ParametersScreen s;
    Harness& h = s.h;
    EXPECT_EQ(h.textAt(10, 3, 15), " CALL·········?");
    EXPECT_EQ(h.textAt(10, 21, 16), "BONUS POINTS 1/2");
    EXPECT_EQ(h.textAt(12, 3, 6), " UTC··");
    EXPECT_EQ(h.textAt(13, 3, 15), " CLASS·······1A");
    EXPECT_EQ(h.textAt(14, 3, 15), " SECTION······?");
    EXPECT_EQ(h.textAt(15, 3, 15), " POWER·····100W");
    EXPECT_EQ(h.textAt(12, 21, 16), "EMERGENCY PWR··0");
    EXPECT_EQ(h.textAt(21, 21, 16), "EDUCATION······N");

    s.down(3);  // CLASS
    h.clearTunes();
    h.press(keys::Left);  // one transmitter is the least
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyRejected"});
    for (int i = 0; i < 11; ++i) h.press(keys::Right);
    h.type("f");
    EXPECT_EQ(h.textAt(13, 3, 15), " CLASS······12F");
    h.press(keys::Down);
    h.type("xy");
    h.press(keys::F1);  // a section not in the list is refused
    EXPECT_EQ(h.textAt(17, 4, 14), " SECTION  not ");
    EXPECT_EQ(h.textAt(19, 3, 16), "│ of ARRL/RAC  │");
    h.press(keys::Enter);
    EXPECT_TRUE(h.cellAt(14, 18).blink);  // editing goes on in SECTION
    h.press(keys::Backspace);
    h.press(keys::Backspace);
    h.type("ct");
    h.press(keys::F1);
    EXPECT_EQ(h.sys.stationParameters.transmitters, 12);
    EXPECT_EQ(h.sys.stationParameters.category, "F");
    EXPECT_EQ(h.sys.stationParameters.section, "CT");
    EXPECT_EQ(h.sys.stationParameters.powerMultiplier, 2);
}

TEST(CurrentParameters, ClaimsGoOnOnTheSecondPageAndCountUpToTheirLimits) {
    ParametersScreen s;
    Harness& h = s.h;
    s.down(6);  // EMERGENCY PWR: 100 points a transmitter, at most 20
    for (int i = 0; i < 20; ++i) h.press(keys::Right);
    h.clearTunes();
    h.press(keys::Right);
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyRejected"});
    EXPECT_EQ(h.textAt(12, 35, 2), "20");
    EXPECT_EQ(h.textAt(11, 25, 8), "( 2000 )");

    s.down(10);  // past EDUCATION to the second page
    EXPECT_EQ(h.textAt(10, 21, 16), "BONUS POINTS 2/2");
    EXPECT_EQ(h.textAt(12, 21, 16), "ELECTED VISIT··N");
    EXPECT_EQ(h.textAt(19, 21, 16), "SITE RESPONS···N");
    EXPECT_EQ(h.textAt(20, 21, 16), std::string(16, ' '));
    h.type("y");
    s.down(4);  // # YOUTH: 20 points each, at most 5
    for (int i = 0; i < 6; ++i) h.press(keys::Right);
    EXPECT_EQ(h.textAt(16, 36, 1), "5");
    s.down(4);  // round to CALL: the page stays until a claim of another page
    EXPECT_EQ(h.textAt(10, 21, 16), "BONUS POINTS 2/2");
    s.down(6);  // EMERGENCY PWR again
    EXPECT_EQ(h.textAt(10, 21, 16), "BONUS POINTS 1/2");
    EXPECT_EQ(h.textAt(12, 35, 2), "20");
    h.press(keys::F1);
    EXPECT_EQ(h.sys.stationParameters.bonusTotal, 2000 + 100 + 100);
}

TEST(CurrentPrintout, ClassSectionAndTheBandModesOfTodaysRules) {
    Harness h(rules);
    h.sys.stationParameters.ownCall = "W1XYZ";
    h.sys.stationParameters.transmitters = 2;
    h.sys.stationParameters.category = "A";
    h.sys.stationParameters.section = "CT";
    for (auto [code, call] : {std::pair{codeOf("6m", "DG"), "W1AW"}, std::pair{codeOf("20m", "PH"), "G3ZZZ"}}) {
        h.sys.log.currentBandMode = code;
        appendQsoRecord(h.sys.log, call, "14:07:00", UINT32_MAX, detailRecord({"20250628", "2A", "CT", {}}));
        countQso(h.sys.log, rules);
    }
    h.sys.printCopy = h.sys.log.logText;
    ASSERT_EQ(printLogDocument(h.sys), PrintOutcome::completed);
    const std::string& p = h.printer.bytes;
    EXPECT_NE(p.find("\r\n" + std::string(27, ' ') + "Class - 2A   Section - CT\r\n"), std::string::npos) << p;
    EXPECT_NE(p.find("\r\n" + std::string(34, ' ') + "Power < 100W\r\n"), std::string::npos);
    EXPECT_NE(p.find("\r\n" + std::string(28, ' ') + std::string("20m ······ PH ·······"_cp) + " 1 \r\n"),
              std::string::npos);
    EXPECT_NE(p.find("\r\n" + std::string(29, ' ') + std::string("6m ······ DG ·······"_cp) + " 1 \r\n"),
              std::string::npos);
    EXPECT_LT(p.find("[20m PH, 1 QSOs]\r\nG3ZZZ\r\n"), p.find("[6m DG, 1 QSOs]\r\nW1AW\r\n"));
}

}  // namespace
}  // namespace qx0z::test
