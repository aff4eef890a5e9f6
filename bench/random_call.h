// Random calls for the benchmarks' logs.
#pragma once

#include <random>
#include <string>
#include <string_view>

namespace qx0z {

// A random call of 3 to 6 characters in one of the US shapes.
inline std::string randomCall(std::mt19937& rng) {
    auto pick = [&](std::string_view from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
    };
    constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ", digits = "0123456789", blocks = "AKNW";
    std::string call(1, pick(blocks));
    if (rng() % 2) call += pick(letters);
    call += pick(digits);
    int suffix = 1 + static_cast<int>(rng() % 3);
    for (int i = 0; i < suffix; ++i) call += pick(letters);
    return call;
}

// The `i`-th of 175,760 different calls of the shape the LOG screen takes ("W3ABC"): a
// letter of the US blocks, a digit, three letters.
inline std::string distinctCall(int i) {
    constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ", blocks = "AKNW";
    std::string call(1, blocks[static_cast<std::size_t>(i) % 4]);
    call += static_cast<char>('0' + (i / 4) % 10);
    int rest = i / 40;
    for (int k = 0; k < 3; ++k, rest /= 26) call += letters[static_cast<std::size_t>(rest % 26)];
    return call;
}

}  // namespace qx0z
