// The program's clock on a real machine: the local time of day with its fractions, plus
// an offset of the program's own that setting the time moves (the machine's clock is
// never touched).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace qx0z {

class LocalClock : public Clock {
public:
    double secondsSinceMidnight() override;
    // Ends early when a signal arrives; the callers watch the clock, not the pause.
    void sleep(int ms) override;
    // "HH:MM:SS" with hours 00..23; any other text leaves the clock as it was.
    void setTimeOfDay(std::string_view hhmmss) override;
    std::int64_t offsetMs() const override;
    void setOffsetMs(std::int64_t offset) override;
    std::int64_t daysSinceEpoch() override;
    void keepUtc() override { utc_ = true; }

private:
    // The machine's time of day in the clock's zone, and the seconds since the epoch of
    // the midnight that began its day.
    double machineSecondsSinceMidnight() const;
    double offset_ = 0;  // the program's time of day minus the machine's, in seconds
    bool utc_ = false;
};

}  // namespace qx0z
