// The Hamlib face refuses what it cannot open with Hamlib's reason, before any thread
// starts: a model Hamlib does not know, and a rigctld port where nothing listens. (The
// face against a running rigctld is driven end to end by tests/e2e/rig.sh.)
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/hamlib/hamlib_radio.h"

namespace qx0z {
namespace {

// A loopback port that is bound but not listening, so that a connection is refused
// at once; held until the end of the test so that nobody else takes it.
class RefusingPort {
public:
    RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

std::string openFailure(int model, const std::string& device) {
    try {
        HamlibRadio radio(model, device);
    } catch (const RadioOpenError& failure) {
        return failure.what();
    }
    return "";
}

TEST(HamlibRadio, WhatCannotBeOpenedIsRefusedWithTheReason) {
    RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    EXPECT_EQ(openFailure(2, "127.0.0.1:" + std::to_string(refusing.port())), "IO error");
    EXPECT_EQ(openFailure(999999, ""), "no radio model 999999");
}

}  // namespace
}  // namespace qx0z
