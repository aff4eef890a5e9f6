// One state on the status line (row 25), as the System holds it; ui/status_line.h sets it.
#pragma once

#include <string>

namespace qx0z {

// Left to right on the line; a state that does not fit is cut at column 40.
enum class StatusSlot { journal, club, radio };
inline constexpr int statusSlotCount = 3;

struct StatusState {
    std::string text;  // CP437; empty: nothing set
    int fg = 15;       // DOS colour numbers, as TextScreen takes them
    int bg = 4;
    friend bool operator==(const StatusState&, const StatusState&) = default;
};

}  // namespace qx0z
