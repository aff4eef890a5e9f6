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
