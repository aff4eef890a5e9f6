// Hour slots and the overall rate over the records' HHMM times.
#include "log/qso_rates.h"

#include <cmath>
#include <cstdio>

namespace qx0z {

namespace {

constexpr std::size_t oneRecordLength = LOG_HEADER_LENGTH + QSO_RECORD_LENGTH;       // 220
constexpr std::size_t twoRecordsLength = LOG_HEADER_LENGTH + 2 * QSO_RECORD_LENGTH;  // 240
constexpr std::size_t firstTime = firstRecord + 16;  // the oldest record's HHMM, position 217
constexpr int hoursPerDay = 24;

// HHMM differences count 100 minutes to the hour. When the minutes borrowed from the
// hour, 0.4 of those hundredths never happened; the rest turns into hours by 1.666.
constexpr float borrowedMinutes = 0.4f;
constexpr float hundredthsToHours = 1.666f;

// Below this the rate shows as 0.1; too short a text is lengthened by a thousandth so
// that the cut shows a digit after the point (2 shows as 2.0).
constexpr float smallestRate = 0.1f;
constexpr float padding = 0.001f;
constexpr int rateColumn = 26;      // the first blank of "(    /hr)"
constexpr int wideRateColumn = 25;  // four characters fill the field from its "("

// "00".."23" as a number, or -1 for any other text.
int clockHour(std::string_view hour) {
    if (hour.size() != 2 || hour[0] < '0' || hour[0] > '9' || hour[1] < '0' || hour[1] > '9') return -1;
    int value = (hour[0] - '0') * 10 + (hour[1] - '0');
    return value < hoursPerDay ? value : -1;
}

std::string twoDigits(int value) { return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)}; }

// "23" is followed by "00"; a text that is no clock hour stays as it is.
std::string nextHourText(const std::string& hour) {
    int value = clockHour(hour);
    return value < 0 ? hour : twoDigits((value + 1) % hoursPerDay);
}

// A time below the first one is taken as the next day: its hour is raised by 24.
std::string liftedPastMidnight(std::string_view time, std::string_view first) {
    std::string lifted(time);
    if (time < first) {
        int hour = clockHour(time.substr(0, 2));
        if (hour >= 0) lifted.replace(0, 2, twoDigits(hour + hoursPerDay));
    }
    return lifted;
}

std::string_view minutesOf(std::string_view time) { return time.size() > 2 ? time.substr(2, 2) : std::string_view{}; }

}  // namespace

HourSlots countHourSlots(const LogText& text, int qsoTotal) {
    HourSlots slots;
    if (text.size() < oneRecordLength) return slots;
    std::string hour(slice(text, firstTime, 2));
    slots.firstHour = leadingNumber(hour);
    int sum = 0;
    for (int s = 0; s < hourSlotCount; ++s) {
        int count = 0;
        for (std::size_t p = firstTime; p + 3 <= text.size(); p += QSO_RECORD_LENGTH)
            if (slice(text, p, 2) == hour) ++count;
        slots.counts[s] = count;
        slots.filled = s + 1;
        sum += count;
        if (sum >= qsoTotal) break;
        hour = nextHourText(hour);
    }
    return slots;
}

float elapsedHours(std::string_view first, std::string_view last) {
    int d = leadingNumber(last) - leadingNumber(first);
    if (d < 1) return 0;
    float hundredths = static_cast<float>(d) / 100.0f;
    float hours = std::floor(hundredths);
    float fraction = hundredths - hours;
    if (minutesOf(first) > minutesOf(last)) fraction -= borrowedMinutes;
    fraction *= hundredthsToHours;
    return hours + fraction;
}

std::string singleText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    std::string text = buffer;
    if (text.starts_with("0."))
        text.erase(0, 1);
    else if (text.starts_with("-0."))
        text.erase(1, 1);
    return text;
}

FieldText rateField(float rate) {
    // At least `length` characters of text, padded by a thousandth when shorter.
    auto text = [&rate](std::size_t length) {
        std::string t = singleText(rate);
        if (t.size() < length) {
            rate += padding;
            t = singleText(rate);
        }
        return t.substr(0, length);
    };
    if (rate < 1) {
        if (rate < smallestRate) rate = smallestRate;
        return {rateColumn, "0" + text(2)};
    }
    if (rate < 10) return {rateColumn, text(3)};
    if (rate < 100) return {wideRateColumn, text(4)};
    if (rate < 1000) return {rateColumn, singleText(rate).substr(0, 3)};
    return {rateColumn, "1K+"};
}

FieldText overallRateField(const LogText& text, int qsoTotal) {
    if (text.size() < oneRecordLength) return {};
    const FieldText unknown{rateColumn, " ? "};
    if (text.size() < twoRecordsLength) return unknown;
    std::string_view first = slice(text, firstTime, 4);
    std::string last;
    for (std::size_t q = firstTime + QSO_RECORD_LENGTH; q + 3 <= text.size(); q += QSO_RECORD_LENGTH) {
        std::string time = liftedPastMidnight(slice(text, q, 4), first);
        if (time > last) last = time;
    }
    float elapsed = elapsedHours(first, last);
    // Times that read as no time at all (minutes above 59 can do it) give no rate
    // rather than a division by zero.
    if (elapsed == 0) return unknown;
    return rateField(static_cast<float>(qsoTotal) / elapsed);
}

}  // namespace qx0z
