// The record sort key and the two-phase sort of the print copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "log/record_sort.h"
#include "print_support.h"

namespace qx0z::test {
namespace {

std::string keyOfCall(const std::string& call) { return std::string(recordSortKey(logOf({{'E', call}}).logText, firstRecord)); }

TEST(RecordSortKey, StartsAtTheNumeralInSecondOrThirdPlace) {
    struct Case {
        const char* call;
        const char* key;
    };
    const Case cases[] = {
        {"W1AB", "1AB<xxxx"},      {"KA9XYZ", "9XYZ<xx"},    {"KAB1X", "B1X<xxx"},
        {"4U1UN", "1UN<xxx"},      {"W1ABCDEFG", "1ABCDEFG"}, {"VE3ABC/P", "3ABC/P<"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(keyOfCall(c.call), c.key);
    }
}

TEST(RecordSortKey, ShorterSuffixAndShorterKeySortFirst) {
    // Each call's key sorts strictly before the next one's.
    const char* ascending[] = {"KA1AB", "W1AB", "W1ABC", "N1ZZ", "KB2AA", "K2AA", "WA9Z"};
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        SCOPED_TRACE(ascending[i]);
        EXPECT_LT(keyOfCall(ascending[i]), keyOfCall(ascending[i + 1]));
    }
    EXPECT_EQ(keyOfCall("K1ABC"), keyOfCall("W1ABC"));  // prefix letters take no part
}

TEST(SortGap, FollowsTheGapTable) {
    const std::pair<std::size_t, std::size_t> cases[] = {{3, 2},   {4, 2},     {5, 4},     {8, 4},     {9, 8},
                                                         {16, 8},  {17, 16},   {64, 32},   {65, 64},   {256, 128},
                                                         {512, 256}, {513, 512}, {4998, 512}};
    for (auto [g, next] : cases) {
        SCOPED_TRACE(g);
        EXPECT_EQ(nextSortGap(g), next);
    }
}

struct Trace {
    std::vector<std::pair<int, std::size_t>> passes;
    long comparisons = 0;
    long stopAt = -1;  // stop after this many comparisons
    SortHooks hooks() {
        SortHooks h;
        h.afterComparison = [this] { return ++comparisons == stopAt; };
        h.beforePass = [this](int phase, std::size_t gap) { passes.emplace_back(phase, gap); };
        return h;
    }
};

bool keysAscending(const LogText& text) {
    for (std::size_t p = firstRecord; p + 2 * QSO_RECORD_LENGTH - 1 <= text.size(); p += QSO_RECORD_LENGTH)
        if (recordSortKey(text, p) > recordSortKey(text, p + QSO_RECORD_LENGTH)) return false;
    return true;
}

std::vector<std::string> sortedCalls(LogText text) {
    std::vector<std::string> calls = callsOf(text);
    std::sort(calls.begin(), calls.end());
    return calls;
}

Entries shuffled(int n, unsigned seed) {
    std::vector<std::string> calls = manyCalls(n);
    std::shuffle(calls.begin(), calls.end(), std::mt19937(seed));
    Entries entries;
    for (int i = 0; i < n; ++i) entries.emplace_back("ABCDEFGHIJKLMNOP"[i % 16], calls[i]);
    return entries;
}

TEST(SortRecords, FifteenRecordsTakeNeighbourPassesOnlySixteenStartAtGapEight) {
    for (int n : {15, 16}) {
        SCOPED_TRACE(n);
        LogText text = logOf(shuffled(n, 7)).logText;
        auto before = sortedCalls(text);
        Trace trace;
        EXPECT_EQ(sortRecords(text, trace.hooks()), SortOutcome::completed);
        EXPECT_TRUE(keysAscending(text));
        EXPECT_EQ(sortedCalls(text), before);  // the same records, moved as wholes
        ASSERT_FALSE(trace.passes.empty());
        if (n == 15) {
            for (auto pass : trace.passes) EXPECT_EQ(pass, std::make_pair(2, std::size_t{1}));
        } else {
            EXPECT_EQ(trace.passes.front(), std::make_pair(1, std::size_t{8}));
        }
    }
}

TEST(SortRecords, PassesAndComparisonsOfSmallCases) {
    // Counted by hand from the passes: at gap g a pass over 16 records makes 16 - g
    // comparisons, one ending at the last exchange makes fewer, a neighbour pass 15.
    std::vector<std::string> inOrder = manyCalls(16);
    std::sort(inOrder.begin(), inOrder.end(), [](auto& a, auto& b) { return keyOfCall(a) < keyOfCall(b); });
    auto logFrom = [](std::vector<std::string> calls) {
        Entries e;
        for (auto& c : calls) e.emplace_back('E', c);
        return logOf(e).logText;
    };
    struct Case {
        const char* name;
        std::vector<std::string> calls;
        std::vector<std::pair<int, std::size_t>> passes;
        long comparisons;
    };
    auto lastTwoSwapped = inOrder;
    std::swap(lastTwoSwapped[14], lastTwoSwapped[15]);
    auto firstAndNinthSwapped = inOrder;
    std::swap(firstAndNinthSwapped[0], firstAndNinthSwapped[8]);
    const Case cases[] = {
        {"sorted 16", inOrder, {{1, 8}, {1, 4}, {1, 2}, {2, 1}}, 8 + 12 + 14 + 15},
        {"sorted 15", {inOrder.begin(), inOrder.begin() + 15}, {{2, 1}}, 14},
        {"last two swapped", lastTwoSwapped, {{1, 8}, {1, 4}, {1, 2}, {2, 1}, {2, 1}}, 8 + 12 + 14 + 15 + 15},
        // The second pass at gap 8 ends at the exchanged ninth record: one comparison.
        {"first and ninth swapped", firstAndNinthSwapped, {{1, 8}, {1, 8}, {1, 4}, {1, 2}, {2, 1}}, 8 + 1 + 12 + 14 + 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogText text = logFrom(c.calls);
        Trace trace;
        sortRecords(text, trace.hooks());
        EXPECT_EQ(trace.passes, c.passes);
        EXPECT_EQ(trace.comparisons, c.comparisons);
        EXPECT_EQ(callsOf(text), inOrder.size() == c.calls.size() ? inOrder : std::vector(inOrder.begin(), inOrder.begin() + 15));
    }
}

TEST(SortRecords, NeighbourPassesKeepEqualKeysInLoggingOrder) {
    Entries entries = {{'G', "W1ABC"}, {'E', "N2XX"}, {'F', "K1ABC"}, {'A', "KA1AB"}, {'B', "N1ABC"},
                       {'C', "W1AB"},  {'D', "AA1ABC"}, {'E', "K0ZZ"}};
    LogText text = logOf(entries).logText;
    sortRecords(text);
    EXPECT_EQ(callsOf(text),
              (std::vector<std::string>{"K0ZZ", "KA1AB", "W1AB", "AA1ABC", "W1ABC", "K1ABC", "N1ABC", "N2XX"}));
}

TEST(SortRecords, LargeLogEndsSortedWithEveryRecordKept) {
    LogText text = logOf(shuffled(1000, 3)).logText;
    auto before = sortedCalls(text);
    std::string header = text.substr(0, LOG_HEADER_LENGTH);
    EXPECT_EQ(sortRecords(text), SortOutcome::completed);
    EXPECT_TRUE(keysAscending(text));
    EXPECT_EQ(sortedCalls(text), before);
    EXPECT_EQ(text.substr(0, LOG_HEADER_LENGTH), header);
}

TEST(SortRecords, StopsRightAfterTheComparisonThatAsksAndSortsAgainFromThere) {
    for (int n : {10, 40}) {
        SCOPED_TRACE(n);
        LogText text = logOf(shuffled(n, 11)).logText;
        auto before = sortedCalls(text);
        Trace trace;
        trace.stopAt = 5;
        EXPECT_EQ(sortRecords(text, trace.hooks()), SortOutcome::aborted);
        EXPECT_EQ(trace.comparisons, 5);
        EXPECT_EQ(sortedCalls(text), before);
        EXPECT_EQ(sortRecords(text), SortOutcome::completed);
        EXPECT_TRUE(keysAscending(text));
    }
}

TEST(SortRecords, FewerThanTwoRecordsAndAPartRecordTail) {
    LogText one = logOf({{'E', "W1AW"}}).logText;
    Trace trace;
    EXPECT_EQ(sortRecords(one, trace.hooks()), SortOutcome::completed);
    EXPECT_EQ(trace.comparisons, 0);

    // A loaded text may end inside a record: the whole records sort, the tail stays.
    LogText text = logOf({{'E', "W3AB"}, {'E', "W2AB"}, {'E', "W1AB"}}).logText + "E>W0";
    sortRecords(text);
    EXPECT_EQ(callsOf(text), (std::vector<std::string>{"W1AB", "W2AB", "W3AB"}));
    EXPECT_EQ(text.substr(text.size() - 4), "E>W0");
}

}  // namespace
}  // namespace qx0z::test
