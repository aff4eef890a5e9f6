// The local time of day (or UTC) through clock_gettime and localtime_r, with the program's
// offset.
#include "platform/terminal/local_clock.h"

#include <cmath>
#include <ctime>

namespace qx0z {

namespace {

constexpr double secondsPerDay = 86400.0;

// The machine's clock, and the seconds its zone is ahead of UTC then.
struct MachineTime {
    timespec now;
    long zoneOffset;
    tm fields;
};

MachineTime machineTime(bool utc) {
    MachineTime t{};
    ::clock_gettime(CLOCK_REALTIME, &t.now);
    if (utc) {
        ::gmtime_r(&t.now.tv_sec, &t.fields);
    } else {
        ::localtime_r(&t.now.tv_sec, &t.fields);
        t.zoneOffset = t.fields.tm_gmtoff;
    }
    return t;
}

// Two decimal digits at `at`, or -1.
int twoDigits(std::string_view text, std::size_t at) {
    char a = text[at], b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
}

}  // namespace

double LocalClock::machineSecondsSinceMidnight() const {
    MachineTime t = machineTime(utc_);
    return t.fields.tm_hour * 3600.0 + t.fields.tm_min * 60.0 + t.fields.tm_sec + t.now.tv_nsec / 1e9;
}

std::int64_t LocalClock::daysSinceEpoch() {
    MachineTime t = machineTime(utc_);
    double seconds = static_cast<double>(t.now.tv_sec + t.zoneOffset) + t.now.tv_nsec / 1e9 + offset_;
    return static_cast<std::int64_t>(std::floor(seconds / secondsPerDay));
}

double LocalClock::secondsSinceMidnight() {
    double s = std::fmod(machineSecondsSinceMidnight() + offset_, secondsPerDay);
    return s < 0 ? s + secondsPerDay : s;
}

void LocalClock::sleep(int ms) {
    if (ms <= 0) return;
    timespec pause{ms / 1000, (ms % 1000) * 1'000'000L};
    ::nanosleep(&pause, nullptr);
}

void LocalClock::setTimeOfDay(std::string_view hhmmss) {
    if (hhmmss.size() != 8 || hhmmss[2] != ':' || hhmmss[5] != ':') return;
    int h = twoDigits(hhmmss, 0), m = twoDigits(hhmmss, 3), s = twoDigits(hhmmss, 6);
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return;
    offset_ = (h * 3600 + m * 60 + s) - machineSecondsSinceMidnight();
}

std::int64_t LocalClock::offsetMs() const { return static_cast<std::int64_t>(std::llround(offset_ * 1000)); }

void LocalClock::setOffsetMs(std::int64_t offset) { offset_ = static_cast<double>(offset) / 1000; }

}  // namespace qx0z
