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

}  // namespace qx0z
