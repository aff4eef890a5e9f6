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

std::string Platform::timeOfDay() {
    double s = clock.secondsSinceMidnight();
    long whole = static_cast<long>(std::floor(s)) % 86400;
    if (whole < 0) whole += 86400;
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

}  // namespace qx0z
