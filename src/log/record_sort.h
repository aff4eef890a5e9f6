// Sorting a copy of the log by call sign, numeral first: the record sort key and the
// two-phase in-place sort that exchanges whole 20-character records.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "log/log_text.h"

namespace qx0z {

// The key of the record starting at position p: from the call's numeral when it is the
// call's second character (8 characters), otherwise from its third character (7), so
// that prefix letters in front of the numeral do not take part. Keys compare as byte
// strings; "<" sorts after the digits and before the letters.
std::string_view recordSortKey(const LogText& text, std::size_t p);

enum class SortOutcome { completed, aborted };

struct SortHooks {
    // Called after every single key comparison; returning true stops the sort there.
    std::function<bool()> afterComparison;
    // Called before every pass: phase 1 with its gap in records, or phase 2 with gap 1.
    std::function<void(int phase, std::size_t gapRecords)> beforePass;
};

// Sorts the records of `text` in place by `recordSortKey`: below 16 records by
// alternating neighbour passes alone, from 16 on first by passes with shrinking gaps.
// Only strictly greater keys swap, so the neighbour passes keep equal keys in order.
// Bytes after the last whole record are left where they are.
SortOutcome sortRecords(LogText& text, const SortHooks& hooks = {});

// The gap (3 records or more) that follows `g` once a pass at `g` swaps nothing.
std::size_t nextSortGap(std::size_t g);

}  // namespace qx0z
