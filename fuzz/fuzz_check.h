// What the fuzz targets share: a broken property ends the run at once, where libFuzzer
// keeps the input that broke it.
#pragma once

#include <cstdlib>

namespace qx0z::fuzz {

inline void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace qx0z::fuzz
