// QSOs per clock hour and the overall QSO rate, read from the log text. The arithmetic
// is single precision with its own constants and cut digits, so that the figures an
// operator compares between runs stay the same.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "log/field_text.h"
#include "log/log_text.h"

namespace qx0z {

inline constexpr int hourSlotCount = 24;

// The 24 clock hours from the hour of the oldest record, and how many records carry each.
struct HourSlots {
    int firstHour = 0;  // the hour of slot 1; 0 for an empty log
    int filled = 0;     // slots 1..filled have a count, the later ones stay empty
    std::array<int, hourSlotCount> counts{};
};

// Counting stops once the counts add up to `qsoTotal`.
HourSlots countHourSlots(const LogText& text, int qsoTotal);

// Hours between two HHMM times, the later one already lifted past midnight ("2515").
// 0 when `last` is not later than `first`.
float elapsedHours(std::string_view first, std::string_view last);

// The decimal text of a single-precision value: at most seven significant digits, no
// trailing zeros, no point for a whole number and no zero before the point (0.5 is ".5").
std::string singleText(float value);

// The rate as its "(    /hr)" field shows it: four characters at most, digits cut.
FieldText rateField(float rate);

// The whole field for the log: blank without records, " ? " with one record or no time
// between the first and the latest, else the rate of `qsoTotal` over the elapsed hours.
FieldText overallRateField(const LogText& text, int qsoTotal);

}  // namespace qx0z
