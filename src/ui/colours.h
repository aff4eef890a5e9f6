// The colour scheme: seven (foreground, background) pairs, chosen by the display mode.
#pragma once

#include <array>

namespace qx0z {

struct ColourPair {
    float fg = 7;
    float bg = 0;
};

// pair1..pair7 by number; element 0 is unused so that the numbers read as they are named.
struct ColourScheme {
    std::array<ColourPair, 8> pairs{};
    const ColourPair& operator[](int n) const { return pairs[n]; }
};

inline constexpr int pair1 = 1, pair2 = 2, pair3 = 3, pair4 = 4, pair5 = 5, pair6 = 6, pair7 = 7;

enum DisplayMode : int { displayBW = 0, displayBWReverse = 1, displayColour = 2 };

ColourScheme colourSchemeFor(int displayMode);

}  // namespace qx0z
