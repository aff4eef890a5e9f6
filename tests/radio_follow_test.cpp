// The LOG screen following the radio through the headless radio: a new reading moves
// the band/mode as a choice on SELECT BAND/MODE would, waits while a lookup is shown,
// yields to F2 until the radio changes again, and is shown on the status line with the
// reason when the log cannot follow it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"
#include "log/log_text.h"
#include "logging/radio_follower.h"

namespace qx0z::test {
namespace {

using Tunes = std::vector<std::string>;

std::string statusText(const Harness& h) {
    std::string text;
    for (const StatusCell& c : h.platform.statusRow()) text += static_cast<char>(c.ch);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The code of the newest QSO in the log.
char lastCode(const Harness& h) { return recordCode(h.sys.log.logText, h.sys.log.logText.size() - 19); }

class RadioFollow : public ::testing::Test {
protected:
    RadioFollow() { followRadio(h.sys, radio); }
    void tune(std::int64_t hertz, std::string mode) {
        radio.tune(hertz, std::move(mode));
        ASSERT_TRUE(h.keyboard.settle());
    }
    void lose() {
        radio.lose();
        ASSERT_TRUE(h.keyboard.settle());
    }
    void logQso(std::string_view call) {
        h.type(call);
        h.press(keys::Enter);
        h.press(keys::Enter);
    }
    // The marker stands under the cell of `code`, and under no other.
    void expectMarkerAt(char code) {
        ScreenPos at = bandModePosition(bandModeIndex(code));
        for (int row : {8, 10})
            for (int col = 7; col <= 35; col += 4)
                EXPECT_EQ(h.textAt(row, col, 3), row == at.row && col == at.col ? "═══" : "───")
                    << "row " << row << " col " << col;
    }

    Harness h;
    HeadlessRadio radio{h.keyboard};
};

TEST_F(RadioFollow, ANewReadingMovesTheMarkerAndTheNextQsoIsLoggedOnIt) {
    h.start(Next::logScreen);
    expectMarkerAt('E');
    h.clearTunes();
    tune(14'025'000, "CW");
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyAccepted"});
    EXPECT_EQ(h.sys.log.currentBandMode, 'H');
    expectMarkerAt('H');
    EXPECT_EQ(statusText(h), "RIG 14.025 MHz CW");
    EXPECT_EQ(h.row(15), "║CALL│         │◄┤ *** R E A D Y *** │ ║");
    EXPECT_TRUE(h.platform.screen.cursorShown());
    logQso("K9XYZ");
    EXPECT_EQ(lastCode(h), 'H');
    EXPECT_EQ(h.row(9), "║  CW│   │   │   │  1│   │   │   │   │ ║");
    EXPECT_EQ(h.row(18), "║   1    K9XYZ     12:00    20    CW   ║");

    tune(7'150'000, "LSB");
    EXPECT_EQ(statusText(h), "RIG 7.150 MHz LSB");
    expectMarkerAt('E');
    logQso("W1AW");
    EXPECT_EQ(lastCode(h), 'E');
}

TEST_F(RadioFollow, ACallBeingTypedStaysWhileTheMarkerMoves) {
    h.start(Next::logScreen);
    h.type("W1A");
    tune(21'300'000, "USB");
    expectMarkerAt('K');
    EXPECT_EQ(h.textAt(15, 7, 9), "W1A      ");
    EXPECT_TRUE(h.platform.screen.cursorShown());
    EXPECT_EQ(h.platform.screen.cursorRow(), 15);
    EXPECT_EQ(h.platform.screen.cursorCol(), 10);
    h.type("W");
    h.press(keys::Enter);
    h.press(keys::Enter);
    EXPECT_EQ(h.sys.log.logText.substr(200, 7), "K>W1AW<");
}

TEST_F(RadioFollow, DuringALookupTheBandModeWaitsUntilItEnds) {
    h.start(Next::logScreen);
    h.type("W1AW");
    h.press(keys::Enter);
    h.clearTunes();
    tune(21'300'000, "USB");
    EXPECT_EQ(statusText(h), "RIG 21.300 MHz USB");
    EXPECT_EQ(h.sys.log.currentBandMode, 'E');
    EXPECT_EQ(h.tunes(), Tunes{});
    EXPECT_EQ(h.textAt(15, 19, 19), " ∙∙∙ OK TO QSO ∙∙∙ ");
    expectMarkerAt('E');
    // The QSO is logged on the band/mode it was checked on; then the radio's comes.
    h.press(keys::Enter);
    EXPECT_EQ(lastCode(h), 'E');
    EXPECT_EQ(h.sys.log.currentBandMode, 'K');
    expectMarkerAt('K');
    EXPECT_EQ(h.tunes(), (Tunes{"tuneKeyAccepted", "tuneKeyAccepted"}));
}

TEST_F(RadioFollow, OnlyTheNewestReadingCountsWhenALookupEnds) {
    h.start(Next::logScreen);
    h.type("W1AW");
    h.press(keys::Enter);
    tune(21'300'000, "USB");
    tune(50'125'000, "USB");
    h.press(keys::Space);
    EXPECT_EQ(h.sys.log.currentBandMode, 'E');
    expectMarkerAt('E');
    EXPECT_EQ(statusText(h), "RIG 50.125 MHz: not a band of the log");
}

TEST_F(RadioFollow, AReadingTheLogCannotHoldLeavesTheBandModeAndSaysWhy) {
    const struct {
        std::int64_t hertz;
        const char* mode;
        const char* status;
    } cases[] = {
        {50'125'000, "USB", "RIG 50.125 MHz: not a band of the log"},
        {10'136'000, "CW", "RIG 10.136 MHz: not a band of the log"},
        {14'080'000, "RTTY", "RIG RTTY: not a mode of the log"},
        {14'074'000, "PKTUSB", "RIG PKTUSB: not a mode of the log"},
        {145'000'000, "FM", "RIG 145.000 MHz: not a band of the log"},
    };
    h.start(Next::logScreen);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        tune(14'025'000, "CW");
        h.clearTunes();
        tune(c.hertz, c.mode);
        EXPECT_EQ(statusText(h), c.status);
        EXPECT_TRUE(sameColours(h.shownRow25(1), h.cellAt(screenRows, 1)));  // the LOG screen's colours
        EXPECT_EQ(h.sys.log.currentBandMode, 'H');
        expectMarkerAt('H');
        EXPECT_EQ(h.tunes(), Tunes{});
    }
}

TEST_F(RadioFollow, F2WinsUntilTheRadioChangesAgain) {
    h.start(Next::logScreen);
    tune(14'025'000, "CW");
    h.press(keys::F2);
    h.press(keys::Up);
    h.press(keys::Enter);
    EXPECT_EQ(h.sys.log.currentBandMode, 'G');
    // Lost and found again where it was: the radio has not moved, the choice stays.
    lose();
    EXPECT_EQ(statusText(h), "RIG LOST");
    logQso("K9XYZ");
    EXPECT_EQ(lastCode(h), 'G');
    tune(14'025'000, "CW");
    EXPECT_EQ(statusText(h), "RIG 14.025 MHz CW");
    EXPECT_EQ(h.sys.log.currentBandMode, 'G');
    // A turn of the dial is a change, even within the band.
    tune(14'030'000, "CW");
    EXPECT_EQ(h.sys.log.currentBandMode, 'H');
    expectMarkerAt('H');
}

TEST_F(RadioFollow, AwayFromTheLogScreenTheChangeWaitsForIt) {
    h.start(Next::mainMenu);
    tune(3'550'000, "CW");
    EXPECT_EQ(statusText(h), "RIG 3.550 MHz CW");
    EXPECT_EQ(h.sys.log.currentBandMode, 'E');
    h.clearTunes();
    h.press("3");
    EXPECT_EQ(h.sys.log.currentBandMode, 'D');
    expectMarkerAt('D');
    // One for the 3 of the main menu, one for the radio's band/mode.
    EXPECT_EQ(h.tunes(), (Tunes{"tuneKeyAccepted", "tuneKeyAccepted"}));
}

TEST_F(RadioFollow, AChoiceOnSelectBandModeAfterTheRadiosChangeWins) {
    h.start(Next::logScreen);
    h.press(keys::F2);
    tune(28'025'000, "CW");
    h.press(keys::Left);
    h.press(keys::Enter);  // 80 m SSB, chosen after the radio went to 10 m CW
    EXPECT_EQ(h.sys.log.currentBandMode, 'C');
    expectMarkerAt('C');
    h.press(keys::F2);
    tune(28'030'000, "CW");
    h.press(keys::Esc);  // nothing chosen: the radio's comes
    EXPECT_EQ(h.sys.log.currentBandMode, 'P');
    expectMarkerAt('P');
}

TEST(RadioStatus, FrequencyInMegahertzToTheKilohertz) {
    const struct {
        std::int64_t hertz;
        const char* text;
    } cases[] = {
        {14'025'000, "14.025"}, {7'150'000, "7.150"},          {1'800'000, "1.800"}, {145'000'000, "145.000"},
        {14'025'499, "14.025"}, {14'025'500, "14.026"},        {999'999, "1.000"},   {0, "0.000"},
        {-5, "0.000"},          {10'368'100'000, "10368.100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hertz);
        EXPECT_EQ(megahertzText(c.hertz), c.text);
    }
}

}  // namespace
}  // namespace qx0z::test
