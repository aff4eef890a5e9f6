// Threads of the devices take no signals, so that SIGTERM and SIGHUP always reach the
// program's own thread, which writes the rescue file.
#pragma once

#include <signal.h>

#include <thread>
#include <utility>

namespace qx0z {

// A thread started with every signal blocked; the caller's mask stays as it was.
template <class Body>
std::thread signalFreeThread(Body&& body) {
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    std::thread thread(std::forward<Body>(body));
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return thread;
}

}  // namespace qx0z
