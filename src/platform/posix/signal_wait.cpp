// The wait over an eventfd and a signalfd.
#include "platform/posix/signal_wait.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdint>

namespace qx0z {

namespace {

sigset_t endingSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

SignalWait::SignalWait() {
    sigset_t set = endingSignals();
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    signalFd_ = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

SignalWait::~SignalWait() {
    if (wakeFd_ >= 0) ::close(wakeFd_);
    if (signalFd_ >= 0) ::close(signalFd_);
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void SignalWait::wake() {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

SignalWait::Outcome SignalWait::wait(std::chrono::milliseconds limit) {
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {signalFd_, POLLIN, 0}};
    int ready = ::poll(fds, 2, static_cast<int>(limit.count()));
    if (ready <= 0) return Outcome::timedOut;
    if (fds[1].revents & POLLIN) {
        signalfd_siginfo info;
        [[maybe_unused]] ssize_t n = ::read(signalFd_, &info, sizeof info);
        return Outcome::signalled;
    }
    std::uint64_t count = 0;
    [[maybe_unused]] ssize_t n = ::read(wakeFd_, &count, sizeof count);
    return Outcome::woken;
}

}  // namespace qx0z
