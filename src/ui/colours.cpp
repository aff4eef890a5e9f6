// The three display schemes; B/W REV is B/W with each pair turned around.
#include "ui/colours.h"

namespace qx0z {

ColourScheme colourSchemeFor(int displayMode) {
    static constexpr int bw[8][2] = {{7, 0}, {0, 7}, {7, 0}, {0, 7}, {7, 0}, {7, 0}, {7, 0}, {0, 7}};
    static constexpr int colour[8][2] = {{7, 0}, {14, 1}, {15, 4}, {14, 1}, {15, 1}, {14, 1}, {15, 4}, {15, 4}};
    ColourScheme scheme;
    for (int n = 1; n <= 7; ++n) {
        switch (displayMode) {
        case displayBWReverse: scheme.pairs[n] = {float(bw[n][1]), float(bw[n][0])}; break;
        case displayColour: scheme.pairs[n] = {float(colour[n][0]), float(colour[n][1])}; break;
        default: scheme.pairs[n] = {float(bw[n][0]), float(bw[n][1])}; break;
        }
    }
    return scheme;
}

}  // namespace qx0z
