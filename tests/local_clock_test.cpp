// The machine's clock with the program's own offset: set, refused texts, midnight.
#include "platform/terminal/local_clock.h"

#include <gtest/gtest.h>

namespace qx0z {
namespace {

// A reading taken just after setting stands within this of the time set (a busy
// machine may pause the test between the two calls).
constexpr double slack = 0.5;

TEST(LocalClock, ReadsTheTimeSetWithFractions) {
    LocalClock clock;
    clock.setTimeOfDay("12:34:56");
    double now = clock.secondsSinceMidnight();
    EXPECT_GE(now, 12 * 3600 + 34 * 60 + 56);
    EXPECT_LT(now, 12 * 3600 + 34 * 60 + 56 + slack);
}

TEST(LocalClock, RefusedTextsLeaveTheClockAsItWas) {
    for (const char* text : {"24:00:00", "12:60:00", "12:00:60", "1:00:00", "12-00-00", "12:00:0x", ""}) {
        SCOPED_TRACE(text);
        LocalClock clock;
        clock.setTimeOfDay("08:00:00");
        clock.setTimeOfDay(text);
        double now = clock.secondsSinceMidnight();
        EXPECT_GE(now, 8 * 3600);
        EXPECT_LT(now, 8 * 3600 + slack);
    }
}

TEST(LocalClock, ReadingStaysWithinOneDay) {
    LocalClock clock;
    clock.setTimeOfDay("23:59:59");
    double now = clock.secondsSinceMidnight();
    EXPECT_TRUE((now >= 86399 && now < 86400) || now < slack) << now;
    clock.setTimeOfDay("00:00:00");
    now = clock.secondsSinceMidnight();
    EXPECT_GE(now, 0);
    EXPECT_LT(now, slack);
}

}  // namespace
}  // namespace qx0z
