// The status line: states side by side in slot order, cut at the last column, and handed
// to the display without touching the screens' grid.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "harness.h"
#include "ui/status_line.h"

namespace qx0z {
namespace {

std::string textOf(const StatusRow& row) {
    std::string out;
    for (const StatusCell& c : row) out += static_cast<char>(c.ch);
    return out;
}

TEST(StatusLine, ComposesSetStatesInSlotOrder) {
    StatusState journal{"JOURNAL OFF"}, club{"CLUB 2 SRV", 15, 1}, empty{};
    struct Case {
        const char* name;
        std::vector<const StatusState*> states;
        std::string expected;
    } cases[] = {
        {"none", {&empty, nullptr, &empty}, std::string(40, ' ')},
        {"one", {nullptr, &club}, "CLUB 2 SRV" + std::string(30, ' ')},
        {"two", {&journal, &empty, &club}, "JOURNAL OFF CLUB 2 SRV" + std::string(18, ' ')},
        {"cut", {&journal, &club, &club, &club}, "JOURNAL OFF CLUB 2 SRV CLUB 2 SRV CLUB 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StatusRow row = composeStatusRow(c.states.data(), static_cast<int>(c.states.size()));
        EXPECT_EQ(textOf(row), c.expected);
    }
    const StatusState* two[] = {&journal, &club};
    StatusRow row = composeStatusRow(two, 2);
    EXPECT_EQ(row[0].look, StatusCell::Look::screenColours);
    EXPECT_EQ(row[11], StatusCell{});  // the gap shows the screen's own cell
    EXPECT_EQ(row[12], (StatusCell{'C', StatusCell::Look::own, 15, 1}));
    EXPECT_EQ(row[22], StatusCell{});
}

// Row 25 as drawn: the screen's own cells where nothing is set, a state's characters in
// the colours of the screen they stand on (read when drawn, so they follow the screen),
// and a state with colours of its own in those.
TEST(StatusLine, StandsOnTheScreensOwnRow) {
    TextScreen screen;
    screen.setColours(0, 7);
    screen.clear();
    screen.setColours(14, 1);
    screen.locate(screenRows, 3);
    screen.write("x");
    StatusState plain{"AB"}, own{"C", 15, 4};
    const StatusState* states[] = {&plain, &own};
    StatusRow row = composeStatusRow(states, 2);
    struct Case {
        int col;
        Cell shown;
    } cases[] = {
        {1, {'A', 0, 7, false}}, {2, {'B', 0, 7, false}}, {3, {'x', 14, 1, false}},
        {4, {'C', 15, 4, false}}, {5, {' ', 0, 7, false}}, {40, {' ', 0, 7, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        EXPECT_EQ(statusLineCell(screen, row, c.col), c.shown);
    }
}

// Without options no state is set, and row 25 as drawn is each screen's own row 25, in
// every display mode: the screens with a coloured backdrop keep it to the last row.
TEST(StatusLine, EveryScreenKeepsItsOwnRow25WithoutOptions) {
    test::TempFolder folder;
    test::Harness h(test::onDisk(folder));
    h.start(Next::mainMenu, true);
    std::string shown = "about";
    auto expectOwnRow = [&] {
        for (int col = 1; col <= screenColumns; ++col)
            ASSERT_EQ(h.shownRow25(col), h.display.shown.cell(screenRows, col)) << shown << ", column " << col;
    };
    auto step = [&](std::string what, const std::vector<std::string>& keys) {
        shown = std::move(what);
        for (const std::string& key : keys) {
            h.press(key);
            expectOwnRow();
        }
    };
    expectOwnRow();
    using namespace keys;
    for (const char* mode : {"1", "3", "2"}) {
        SCOPED_TRACE(std::string("display ") + mode);
        step("main menu", {Enter});
        step("display", {"4", mode});
        step("sound", {"5", Esc});
        step("parameters", {"1", Down, Esc});
        step("load file", {"2", F3, Space, "X", Enter, Enter, Space, Esc});
        step("log", {"3", "W", "1", "A", "W", Enter, Enter, "W", "1", "A", "W", Enter, Esc});
        step("band/mode", {F2, Esc});
        step("log options", {F3, "2", Space, F3, "3", Esc, F3, "4", F10, Esc, Esc, F3, "5", Space});
        step("save file", {F1, "D", "1", Enter});
        h.wait(2);
        expectOwnRow();
        step("main menu", {F3, "6"});
        step("print log", {"6", "1"});
        h.wait(2);
        expectOwnRow();
        step("print log", {"2"});
        step("exit", {"7", Esc});
    }
}

// A device's thread hands its news over through onWake and Keyboard::wake(); the state
// it sets reaches the platform's status row and the screens' grid stays as it was.
TEST(StatusLine, NewsFromAnotherThreadReachesTheStatusRow) {
    test::Harness h;
    std::mutex lock;
    std::string news;
    h.sys.onWake.push_back([&](System& sys) {
        std::lock_guard held(lock);
        if (news.empty())
            clearStatus(sys, StatusSlot::radio);
        else
            setStatus(sys, StatusSlot::radio, {news, 15, 4});
    });
    h.start();
    TextScreen before = h.platform.screen;
    auto post = [&](std::string text) {
        std::thread device([&] {
            {
                std::lock_guard held(lock);
                news = text;
            }
            h.keyboard.wake();
        });
        device.join();
        ASSERT_TRUE(h.keyboard.settle());
    };
    post("RIG 14.025 CW");
    EXPECT_EQ(textOf(h.platform.statusRow()), "RIG 14.025 CW" + std::string(27, ' '));
    EXPECT_TRUE(h.platform.screen == before);
    post("");
    EXPECT_EQ(textOf(h.platform.statusRow()), std::string(40, ' '));
}

}  // namespace
}  // namespace qx0z
