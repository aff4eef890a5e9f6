// Platform helpers shared by both faces.
#include "platform/platform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio/music_string.h"

namespace qx0z {

void PresentingSpeaker::play(std::string_view musicString) {
    auto parsed = parseMusicString(musicString);
    bool holds = parsed && parsed->mode == PlayMode::foreground;
    (holds ? presented() : device_).play(musicString);
}

void Platform::idle(double seconds) {
    present();
    // Whole milliseconds that end the wait just after the moment, never at or before it:
    // a loop woken early would only wait again, and one woken on the moment itself
    // would find the change of a "more than" still ahead. At least one, so that a
    // moment already reached cannot turn the loop into a spin; a day at most.
    constexpr double longestMs = 86'400'000;
    int ms = -1;
    if (seconds >= 0) ms = static_cast<int>(std::clamp(std::floor(seconds * 1000 + 1e-6) + 1, 1.0, longestMs));
    keyboard.waitForInput(ms);
}

namespace {

// The civil date of a day count (proleptic Gregorian calendar).
struct CivilDate {
    long long year;
    unsigned month, day;
};
CivilDate civilFromDays(std::int64_t days) {
    days += 719468;  // from 1970-01-01 to 0000-03-01
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shifted = (5 * dayOfYear + 2) / 153;  // months from March
    const unsigned day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const unsigned month = shifted < 10 ? shifted + 3 : shifted - 9;
    return {static_cast<long long>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

}  // namespace

std::string Platform::date() {
    CivilDate d = civilFromDays(clock.daysSinceEpoch());
    char text[32];
    std::snprintf(text, sizeof text, "%04lld%02u%02u", d.year, d.month, d.day);
    return text;
}

std::string Platform::timeOfDay() {
    double s = clock.secondsSinceMidnight();
    long whole = static_cast<long>(std::floor(s)) % 86400;
    if (whole < 0) whole += 86400;
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

}  // namespace qx0z
