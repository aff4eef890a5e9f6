// How a refused start reads: one line on standard error saying that the program did not
// start, why, and what to type instead; the exit statuses are in the manual page.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace qx0z {

inline constexpr int exitUnusableTerminal = 1;
inline constexpr int exitSecondCopy = 1;
inline constexpr int exitBadLogName = 2;

// "qx0z: not started: WHY; INSTEAD"; gives `status` back for the caller to return.
inline int refuseStart(std::string_view why, std::string_view instead, int status) {
    std::string line = "qx0z: not started: " + std::string(why) + "; " + std::string(instead) + "\n";
    std::fputs(line.c_str(), stderr);
    return status;
}

}  // namespace qx0z
