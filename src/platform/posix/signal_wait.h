// One wait for a program without a screen: until another thread wakes it, a signal that
// ends the program arrives (SIGINT, SIGTERM, SIGHUP), or the time is up. The signals are
// blocked from its making on, in the thread that makes it and in every thread started
// after, so that they are taken here and nowhere else: make it before any other thread.
#pragma once

#include <signal.h>

#include <chrono>

namespace qx0z {

class SignalWait {
public:
    SignalWait();
    ~SignalWait();
    SignalWait(const SignalWait&) = delete;
    SignalWait& operator=(const SignalWait&) = delete;

    // From any thread; a wake before the wait ends the next wait at once.
    void wake();

    enum class Outcome { woken, timedOut, signalled };
    Outcome wait(std::chrono::milliseconds limit);

private:
    sigset_t previous_;
    int wakeFd_ = -1;
    int signalFd_ = -1;
};

}  // namespace qx0z
