// Starting libcrypto first of all.
#include "platform/tls/libcrypto.h"

#include <openssl/crypto.h>

namespace qx0z {

void startLibcrypto() {
    static const bool started = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;
    (void)started;
}

namespace {

// An executable's pre-initialisers run before the initialisers of the libraries it loads:
// cpp-httplib's starts libssl in its own, which would otherwise be the first use.
void startBeforeTheLibraries(int, char**, char**) { startLibcrypto(); }
[[gnu::section(".preinit_array"), gnu::used]] void (*const startFirst)(int, char**, char**) = startBeforeTheLibraries;

}  // namespace

}  // namespace qx0z
