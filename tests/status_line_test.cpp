// The status line: states side by side in slot order, cut at the last column, and handed
// to the display without touching the screens' grid.
#include <gtest/gtest.h>

#include <thread>

#include "harness.h"
#include "logging/radio_follower.h"
#include "ui/status_line.h"

namespace qx0z {
namespace {

std::string textOf(const StatusRow& row) {
    std::string out;
    for (const Cell& c : row) out += static_cast<char>(c.ch);
    return out;
}

TEST(StatusLine, ComposesSetStatesInSlotOrder) {
    StatusState journal{"JOURNAL OFF", 14, 4}, club{"CLUB 2 SRV", 15, 1}, empty{};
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
    EXPECT_EQ(row[0].fg, 14);
    EXPECT_EQ(row[11], Cell{});  // the gap keeps the plain colours
    EXPECT_EQ(row[12].bg, 1);
}

// A radio read on a thread of its own while the MAIN MENU sleeps with no time limit:
// only the device's wake can end that sleep, and the reading then stands on row 25 while
// the menu's cells stay as they were.
TEST(StatusLine, ADevicesNewsWakeTheSleepingProgramAndStandOnRow25) {
    test::Harness h;
    HeadlessRadio radio(h.keyboard);
    RadioFollower follower(h.sys, radio);
    h.start();
    TextScreen before = h.platform.screen;
    std::thread device([&] { radio.tune(14'025'000, "CW"); });
    device.join();
    ASSERT_TRUE(h.keyboard.settle());
    EXPECT_EQ(textOf(h.platform.statusRow()), "RIG 14.025 MHz CW" + std::string(23, ' '));
    EXPECT_TRUE(h.platform.screen == before);
}

}  // namespace
}  // namespace qx0z
