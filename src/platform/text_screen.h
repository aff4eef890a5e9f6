// The 40 x 25 text screen as a plain value: cells of CP437 bytes and colours, the current
// colours, the border, the cursor and the one scrolling window. Programs write into it;
// a renderer shows it; tests read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qx0z {

inline constexpr int screenRows = 25;
inline constexpr int screenColumns = 40;

struct Cell {
    unsigned char ch = ' ';
    std::uint8_t fg = 7;   // 0..15
    std::uint8_t bg = 0;   // 0..7
    bool blink = false;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// One cell of the status line. Where the line has nothing (`empty`) row 25 shows the
// screen's own cell, so that a screen with a coloured backdrop keeps it to the last row;
// a character of a status in `screenColours` takes the colours of the screen's cell under
// it, read when the row is drawn, so that the status follows the operator from screen
// to screen; `own` keeps the colours it was set in.
struct StatusCell {
    enum class Look : std::uint8_t { empty, screenColours, own };
    unsigned char ch = ' ';
    Look look = Look::empty;
    std::uint8_t fg = 7;  // with `own` only
    std::uint8_t bg = 0;
    friend bool operator==(const StatusCell&, const StatusCell&) = default;
};

// Row 25 of the terminal as the program's status line. It is kept apart from the screens'
// grid so that no screen can overwrite it; a 24-row terminal simply does not show it.
using StatusRow = std::array<StatusCell, screenColumns>;

// A column of lines that a terminal wide enough shows to the right of the screen, which
// then stands at the terminal's left edge; a narrower one leaves it out. The program draws
// it for its own news, never a screen's.
inline constexpr int panelTerminalColumns = 80;  // the narrowest terminal that shows it
// The lines' characters that an 80-column terminal shows: the panel's first column stays
// blank, apart from the screen's edge.
inline constexpr int panelTextColumns = panelTerminalColumns - screenColumns - 1;

struct PanelLine {
    std::string text;  // CP437; cut at the panel's edge
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    friend bool operator==(const PanelLine&, const PanelLine&) = default;
};

struct Panel {
    // False: no panel, and the screen stands centred as it always has.
    bool shown = false;
    // The colours of the panel's cells that no line covers.
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    // From the panel's top row, level with the screen's row 1. (Not "lines": terminfo's
    // header takes that name for a macro.)
    std::vector<PanelLine> content;
    friend bool operator==(const Panel&, const Panel&) = default;
};

class TextScreen {
public:
    TextScreen();

    // Clears to the current background (and blanks with the current foreground).
    void clear();
    // Foreground 0..31 (16 and up blinking), background 0..7; other numbers are folded in.
    void setColours(int fg, int bg);
    void setBorder(int colour);
    void locate(int row, int col);  // 1-based, clamped to the screen
    void showCursor(bool shown);
    // Writes at the cursor in the current colours. The cursor ends after the text, or at
    // column 1 of the next row when the text ends a row. Outside the scrolling window a
    // write never scrolls: text beyond row 25 is dropped.
    void write(std::string_view cp437);
    // Cursor to column 1 of the next row; inside the scrolling window, the last row of
    // the window scrolls the window up by one.
    void newLine();
    void setWindow(int topRow, int bottomRow);
    void resetWindow();

    const Cell& cell(int row, int col) const { return cells_[index(row, col)]; }
    // The characters of row `row` from `col`, `len` cells, as CP437 bytes.
    std::string text(int row, int col, int len) const;
    int fg() const { return fg_; }
    int bg() const { return bg_; }
    bool blinking() const { return blink_; }
    int border() const { return border_; }
    int cursorRow() const { return row_; }
    int cursorCol() const { return col_; }
    bool cursorShown() const { return cursorShown_; }
    int windowTop() const { return top_; }
    int windowBottom() const { return bottom_; }
    // Grows with every change, so a renderer can skip a screen that has not changed.
    std::uint64_t generation() const { return generation_; }

    friend bool operator==(const TextScreen& a, const TextScreen& b) { return a.cells_ == b.cells_; }

private:
    static int index(int row, int col) { return (row - 1) * screenColumns + (col - 1); }
    void scrollWindow();
    void touch() { ++generation_; }

    std::array<Cell, screenRows * screenColumns> cells_{};
    int fg_ = 7, bg_ = 0;
    bool blink_ = false;
    int border_ = 0;
    int row_ = 1, col_ = 1;
    bool cursorShown_ = false;
    int top_ = 1, bottom_ = screenRows;
    std::uint64_t generation_ = 1;
};

// What row 25 shows at column `col` (1-based): the status line's cell over the screen's.
Cell statusLineCell(const TextScreen& screen, const StatusRow& status, int col);

}  // namespace qx0z
