// Giving memory that was freed back to the system: after a burst of many small blocks (a
// stream read to its end), the C library keeps their pages as its own, and the resident
// size stays at the burst's peak.
#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qx0z {

inline void giveBackFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace qx0z
