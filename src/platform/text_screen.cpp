// The cell grid and its writing rules.
#include "platform/text_screen.h"

#include <algorithm>

namespace qx0z {

TextScreen::TextScreen() { clear(); }

void TextScreen::clear() {
    Cell blank{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_), false};
    cells_.fill(blank);
    touch();
}

void TextScreen::setColours(int fg, int bg) {
    fg = ((fg % 32) + 32) % 32;
    blink_ = fg >= 16;
    fg_ = fg % 16;
    bg_ = ((bg % 8) + 8) % 8;
}

void TextScreen::setBorder(int colour) {
    border_ = ((colour % 16) + 16) % 16;
    touch();
}

void TextScreen::locate(int row, int col) {
    row_ = std::clamp(row, 1, screenRows);
    col_ = std::clamp(col, 1, screenColumns);
    touch();
}

void TextScreen::showCursor(bool shown) {
    cursorShown_ = shown;
    touch();
}

void TextScreen::write(std::string_view cp437) {
    for (char ch : cp437) {
        if (row_ > screenRows) break;  // past the last row: dropped, never scrolled
        cells_[index(row_, col_)] = Cell{static_cast<unsigned char>(ch), static_cast<std::uint8_t>(fg_),
                                         static_cast<std::uint8_t>(bg_), blink_};
        if (++col_ > screenColumns) newLine();
    }
    if (row_ > screenRows) { row_ = screenRows; col_ = screenColumns; }
    touch();
}

void TextScreen::newLine() {
    col_ = 1;
    bool windowed = top_ != 1 || bottom_ != screenRows;
    if (windowed && row_ == bottom_) {
        scrollWindow();
    } else {
        ++row_;
    }
    touch();
}

void TextScreen::scrollWindow() {
    for (int r = top_; r < bottom_; ++r)
        for (int c = 1; c <= screenColumns; ++c) cells_[index(r, c)] = cells_[index(r + 1, c)];
    for (int c = 1; c <= screenColumns; ++c)
        cells_[index(bottom_, c)] = Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_), false};
}

void TextScreen::setWindow(int topRow, int bottomRow) {
    top_ = std::clamp(topRow, 1, screenRows);
    bottom_ = std::clamp(bottomRow, top_, screenRows);
    row_ = top_;
    col_ = 1;
    touch();
}

void TextScreen::resetWindow() {
    top_ = 1;
    bottom_ = screenRows;
    touch();
}

std::string TextScreen::text(int row, int col, int len) const {
    std::string out;
    for (int c = col; c < col + len && c <= screenColumns; ++c) out += static_cast<char>(cell(row, c).ch);
    return out;
}

Cell statusLineCell(const TextScreen& screen, const StatusRow& status, int col) {
    const Cell& own = screen.cell(screenRows, col);
    const StatusCell& set = status[static_cast<std::size_t>(col - 1)];
    switch (set.look) {
    case StatusCell::Look::empty: return own;
    case StatusCell::Look::screenColours: return Cell{set.ch, own.fg, own.bg, false};
    case StatusCell::Look::own: break;
    }
    return Cell{set.ch, set.fg, set.bg, false};
}

}  // namespace qx0z
