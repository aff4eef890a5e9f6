// The LOG screen's rows and frame from the rule set.
#include "logging/log_layout.h"

#include "platform/cp437.h"

namespace qx0z {

namespace {

constexpr int gridTopRow = 6;
constexpr std::size_t frameInner = 38;  // between the double lines of columns 1 and 40
constexpr std::size_t rowLabelWidth = 4;

std::string repeated(std::string_view glyph, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += glyph;
    return out;
}

// "║" + `inner` padded with blanks to the frame's width + "║".
std::string framed(const std::string& inner) {
    std::string text = inner;
    // Box-drawing glyphs are one byte each in CP437, so the byte count is the width.
    if (text.size() < frameInner) text.resize(frameInner, ' ');
    return std::string("║"_cp) + text + std::string("║"_cp);
}

}  // namespace

LogLayout logLayoutFor(const RuleSet& rules) {
    LogLayout l{};
    l.gridTop = gridTopRow;
    int gridBottom = gridTopRow + 2 * rules.modeCount();
    l.statsRow = gridBottom + 2;
    if (rules.exchange) {
        // The stats boxes' bottom line is the call box's top line, so that the exchange
        // line still leaves room for three recent QSOs.
        l.callRow = l.statsRow + 2;
        l.exchangeRow = l.callRow + 1;
        l.listHeaderRow = l.exchangeRow + 2;
    } else {
        l.callRow = l.statsRow + 3;
        l.exchangeRow = 0;
        l.listHeaderRow = l.callRow + 2;
    }
    l.firstListRow = l.listHeaderRow + 1;
    l.listLines = logFrameBottom - l.firstListRow;
    l.boxTop = l.callRow - 1;
    return l;
}

std::string gridLine(const RuleSet& rules, std::string_view left, std::string_view fill, std::string_view between,
                     std::string_view right) {
    std::string line(left);
    for (std::size_t b = 0; b < rules.bands.size(); ++b) {
        if (b > 0) line += between;
        line += repeated(fill, 3);
    }
    return line + std::string(right);
}

std::string gridHeadings(const RuleSet& rules) {
    std::string line;
    for (const Band& band : rules.bands) line += " " + std::string(band.heading);
    return line;
}

std::string modeRowLabel(const RuleSet& rules, int mode, std::size_t width) {
    std::string_view name = rules.modes[static_cast<std::size_t>(mode)].name;
    return std::string(width > name.size() ? width - name.size() : 0, ' ') + std::string(name);
}

std::vector<std::string> logFrameRows(const RuleSet& rules) {
    const LogLayout l = logLayoutFor(rules);
    const std::string indent(rowLabelWidth, ' ');
    std::vector<std::string> rows;
    rows.emplace_back("╔══════════════════════════════════════╗"_cp);
    rows.emplace_back("║   ·save       ·band/mode       ·opts ║"_cp);
    rows.emplace_back("╟──────────────────────────────────────╢"_cp);
    rows.push_back(framed("QSOs" + gridHeadings(rules)));
    rows.push_back(framed(indent + gridLine(rules, "┌"_cp, "─"_cp, "┬"_cp, "┐"_cp)));
    for (int m = 0; m < rules.modeCount(); ++m) {
        std::string cells = gridLine(rules, "│"_cp, " ", "│"_cp, "│"_cp);
        rows.push_back(framed(modeRowLabel(rules, m, rowLabelWidth) + cells));
        bool last = m + 1 == rules.modeCount();
        rows.push_back(framed(indent + (last ? gridLine(rules, "└"_cp, "─"_cp, "┴"_cp, "┘"_cp)
                                             : gridLine(rules, "├"_cp, "─"_cp, "┼"_cp, "┤"_cp))));
    }
    rows.emplace_back("║    ┌────┐      ┌─────┐        ┌────┐ ║"_cp);
    rows.emplace_back("║QSOs│    │      │     │   SCORE│    │ ║"_cp);
    if (l.exchangeRow != 0) {
        rows.emplace_back("║    ├────┴────┐ ├─────┴────────┴────┤ ║"_cp);
        rows.emplace_back("║CALL│         │ │                   │ ║"_cp);
        rows.emplace_back("║EXCH│         │ └───────────────────┘ ║"_cp);
        rows.emplace_back("║    └─────────┘                       ║"_cp);
    } else {
        rows.emplace_back("║    └────┘      └─────┘        └────┘ ║"_cp);
        rows.emplace_back("║    ┌─────────┐ ┌───────────────────┐ ║"_cp);
        rows.emplace_back("║CALL│         │ │                   │ ║"_cp);
        rows.emplace_back("║    └─────────┘ └───────────────────┘ ║"_cp);
    }
    rows.emplace_back("╟──qso#──call───────   ────band───mode─╢"_cp);
    for (int i = 0; i < l.listLines; ++i) rows.push_back(framed(""));
    rows.emplace_back("╚══════════════════════════════════════╝"_cp);
    return rows;
}

}  // namespace qx0z
