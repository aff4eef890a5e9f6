// libcrypto, started once without its clean-up at exit. The NATS client library frees part
// of libssl's state itself when it closes; libcrypto's own clean-up, registered by whoever
// first uses it, would free that again as the process ends. Call before any other use; a
// program that links this starts it before any library's own initialiser runs, since the
// web server's library starts libssl in one.
#pragma once

namespace qx0z {

void startLibcrypto();

}  // namespace qx0z
