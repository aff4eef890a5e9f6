// libcrypto, started once without its clean-up at exit. The NATS client library frees part
// of libssl's state itself when it closes; libcrypto's own clean-up, registered by whoever
// first uses it, would free that again as the process ends. Call before any other use.
#pragma once

#include <openssl/crypto.h>

namespace qx0z {

inline void startLibcrypto() {
    static const bool started = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;
    (void)started;
}

}  // namespace qx0z
