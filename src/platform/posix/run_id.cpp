#include "platform/posix/run_id.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

namespace qx0z {

std::uint64_t newRunId() {
    for (;;) {
        std::uint64_t run = 0;
        ssize_t got = getrandom(&run, sizeof run, 0);
        if (got == static_cast<ssize_t>(sizeof run) && run != 0) return run;
        if (got < 0 && errno != EINTR) throw std::runtime_error("the kernel gives no random bytes");
    }
}

}  // namespace qx0z
