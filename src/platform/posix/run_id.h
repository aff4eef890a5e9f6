// An id of this run of the program, drawn once at start from the kernel's random source:
// the club's message ids and its presence carry it, so that no one can guess the next id
// and two runs under one station name never take the same one.
#pragma once

#include <cstdint>

namespace qx0z {

// 64 random bits, never 0 (0 stands for the runs of messages that carry none).
std::uint64_t newRunId();

}  // namespace qx0z
