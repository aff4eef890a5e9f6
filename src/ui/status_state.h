// One state on the status line (row 25), as the System holds it; ui/status_line.h sets it.
#pragma once

#include <string>

namespace qx0z {

// Left to right on the line; a state that does not fit is cut at column 40.
enum class StatusSlot { journal, printer, club, radio };
inline constexpr int statusSlotCount = 4;

// In place of a colour number: the state stands in the colours of the screen under it.
inline constexpr int screenColours = -1;

struct StatusState {
    std::string text;  // CP437; empty: nothing set
    // DOS colour numbers, as TextScreen takes them; both screenColours unless the state
    // is meant to look the same on every screen (the club's in the LOG screen's pair).
    int fg = screenColours;
    int bg = screenColours;
    friend bool operator==(const StatusState&, const StatusState&) = default;
};

// How long a state stays: from `since` on the program's clock, for `seconds`; no limit
// when `seconds` is negative.
struct StatusTimer {
    double since = 0;
    double seconds = -1;
};

}  // namespace qx0z
