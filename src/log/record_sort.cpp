// The record sort key and the two-phase sort of the print copy.
#include "log/record_sort.h"

#include <algorithm>

namespace qx0z {

namespace {

constexpr std::size_t R = QSO_RECORD_LENGTH;
constexpr std::size_t phaseOneFrom = 16;  // records; fewer are sorted by neighbour passes alone
constexpr std::size_t lastGap = 2;        // phase 1 ends after a quiet pass at this gap or less

// A quiet pass at a gap up to `upTo` records moves on to `next`; above the last row, 512.
struct GapStep {
    std::size_t upTo;
    std::size_t next;
};
constexpr GapStep gapTable[] = {
    {4, 2}, {8, 4}, {16, 8}, {32, 16}, {64, 32}, {128, 64}, {256, 128}, {512, 256},
};
constexpr std::size_t gapAboveTable = 512;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

void swapRecords(LogText& text, std::size_t a, std::size_t b) {
    std::swap_ranges(text.begin() + static_cast<std::ptrdiff_t>(a - 1),
                     text.begin() + static_cast<std::ptrdiff_t>(a - 1 + R),
                     text.begin() + static_cast<std::ptrdiff_t>(b - 1));
}

class Sorter {
public:
    Sorter(LogText& text, const SortHooks& hooks)
        : text_(text), hooks_(hooks), end_(LOG_HEADER_LENGTH + R * recordCount(text)) {}

    SortOutcome run() {
        std::size_t n = recordCount(text_);
        if (n < 2) return SortOutcome::completed;
        if (n >= phaseOneFrom && !phaseOne(n)) return SortOutcome::aborted;
        return phaseTwo() ? SortOutcome::completed : SortOutcome::aborted;
    }

private:
    std::string_view key(std::size_t p) const { return recordSortKey(text_, p); }
    bool stop() const { return hooks_.afterComparison && hooks_.afterComparison(); }
    void announce(int phase, std::size_t gap) const {
        if (hooks_.beforePass) hooks_.beforePass(phase, gap);
    }

    // Passes at one gap repeat, each ending at the last exchange of the one before,
    // until a pass exchanges nothing; then the gap shrinks.
    bool phaseOne(std::size_t n) {
        std::size_t g = n / 2;
        std::size_t limit = end_ - 19;
        for (;;) {
            announce(1, g);
            std::size_t lastSwap = 0;
            for (std::size_t i = firstRecord; i + R * g <= limit; i += R) {
                if (key(i) > key(i + R * g)) {
                    swapRecords(text_, i, i + R * g);
                    lastSwap = i + R * g;
                }
                if (stop()) return false;
            }
            if (lastSwap != 0) {
                limit = lastSwap;
            } else {
                if (g <= lastGap) return true;
                g = nextSortGap(g);
                limit = end_ - 19;
            }
        }
    }

    // Forward and backward neighbour passes until one exchanges nothing.
    bool phaseTwo() {
        for (;;) {
            announce(2, 1);
            bool swapped = false;
            for (std::size_t i = firstRecord; i + 39 <= end_; i += R) {
                if (key(i) > key(i + R)) {
                    swapRecords(text_, i, i + R);
                    swapped = true;
                }
                if (stop()) return false;
            }
            if (!swapped) return true;
            announce(2, 1);
            swapped = false;
            for (std::size_t i = end_ - 19; i >= firstRecord + R; i -= R) {
                if (key(i) < key(i - R)) {
                    swapRecords(text_, i, i - R);
                    swapped = true;
                }
                if (stop()) return false;
            }
            if (!swapped) return true;
        }
    }

    LogText& text_;
    const SortHooks& hooks_;
    // Position of the last character of the last whole record: the text's length, unless
    // a loaded text ends in a part of a record, which then stays out of the sort.
    std::size_t end_;
};

}  // namespace

std::string_view recordSortKey(const LogText& text, std::size_t p) {
    return isDigit(charAt(text, p + 3)) ? slice(text, p + 3, 8) : slice(text, p + 4, 7);
}

std::size_t nextSortGap(std::size_t g) {
    for (const GapStep& step : gapTable)
        if (g <= step.upTo) return step.next;
    return gapAboveTable;
}

SortOutcome sortRecords(LogText& text, const SortHooks& hooks) { return Sorter(text, hooks).run(); }

}  // namespace qx0z
