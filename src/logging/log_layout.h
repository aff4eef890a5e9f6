// Where the parts of the LOG screen stand, and the frame and grid lines it and SELECT
// BAND/MODE draw, built from the rule set: the grid has a row of cells per mode, and an
// exchange takes a line of the call box, so the rows below them move down and the list of
// recent QSOs has what is left.
#pragma once

#include <string>
#include <vector>

#include "log/rule_set.h"

namespace qx0z {

struct LogLayout {
    int gridTop;        // the grid's top line; the first mode's counts stand one row lower
    int statsRow;       // the QSO total, the zone, the clock and the score
    int callRow;        // the call field and the message box
    int exchangeRow;    // the exchange field under the call; 0 without an exchange
    int listHeaderRow;  // "──qso#──call──..."
    int firstListRow;
    int listLines;
    // The result box of a lookup spans nine rows from here: its top line, the message
    // row (callRow), a rule, four worked lines and the worked count, its bottom line.
    int boxTop;
    // The counts of the first mode; each further mode two rows lower.
    int firstCountRow() const { return gridTop + 1; }
};

inline constexpr int logFrameTop = 2, logFrameBottom = 23;

LogLayout logLayoutFor(const RuleSet& rules);

// Rows 2 to 23 of the LOG screen's frame, 40 characters each, CP437.
std::vector<std::string> logFrameRows(const RuleSet& rules);

// A line across the grid's cells, three characters wide each: `left`, then `fill` three
// times per band with `between` between the bands, then `right` (CP437 glyphs).
std::string gridLine(const RuleSet& rules, std::string_view left, std::string_view fill, std::string_view between,
                     std::string_view right);
// The bands' headings, one blank before each: " 160 80m 40m ...".
std::string gridHeadings(const RuleSet& rules);
// The mode's name right-aligned in `width` characters, as the grid's rows are labelled.
std::string modeRowLabel(const RuleSet& rules, int mode, std::size_t width);

}  // namespace qx0z
