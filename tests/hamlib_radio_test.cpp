// The Hamlib face: it refuses what it cannot open with Hamlib's reason, before any thread
// starts (a model Hamlib does not know, a rigctld port where nothing listens); against a
// real rigctld with Hamlib's dummy radio (model 1) it follows a retune, says the radio
// is lost when rigctld goes, and follows it again when it is back; and it asks the radio
// less often while nothing changes.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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

TEST(HamlibRadio, AsksLessOftenTheLongerNothingChanges) {
    using std::chrono::milliseconds;
    struct Case {
        milliseconds unchanged, interval;
    };
    const Case cases[] = {
        {milliseconds(0), milliseconds(250)},     {milliseconds(1999), milliseconds(250)},
        {milliseconds(2000), milliseconds(1000)}, {milliseconds(9999), milliseconds(1000)},
        {milliseconds(10000), milliseconds(2500)}, {milliseconds(3600000), milliseconds(2500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unchanged.count());
        EXPECT_EQ(radioPollInterval(c.unchanged), c.interval);
    }
}

extern "C" char** environ;

// rigctld with the dummy radio on a loopback port, stopped by its pid.
class Rigctld {
public:
    explicit Rigctld(int port) : port_(port) { start(); }
    ~Rigctld() { stop(); }
    void start() {
        std::string portText = std::to_string(port_);
        std::vector<std::string> args = {"rigctld", "-m", "1", "-T", "127.0.0.1", "-t", portText};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "rigctld", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // Sends one command of rigctld's text protocol ("F 14025000"); true on its RPRT 0. A
    // radio busy with the program's own question answers the next try.
    bool command(const std::string& line) const {
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (commandOnce(line)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool commandOnce(const std::string& line) const {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        std::string text = line + "\n";
        ok = ok && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        std::string reply;
        char chunk[64];
        while (ok && reply.find('\n') == std::string::npos) {
            ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got <= 0) break;
            reply.append(chunk, static_cast<std::size_t>(got));
        }
        ::close(fd);
        return ok && reply.find("RPRT 0") != std::string::npos;
    }
    bool answers() const { return command("F 145000000"); }

private:
    int port_;
    pid_t pid_ = -1;
};

// A loopback port nothing listens on now.
int freePort() {
    RefusingPort port;
    return port.port();
}

bool waitUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST(HamlibRadio, FollowsRigctldLosesItAndFindsItAgain) {
    if (std::system("command -v rigctld >/dev/null 2>&1") != 0) GTEST_SKIP() << "rigctld is not installed";
    int port = freePort();
    Rigctld rigctld(port);
    ASSERT_TRUE(waitUntil([&] { return rigctld.answers(); })) << "rigctld did not answer";
    HamlibRadio radio(2, "127.0.0.1:" + std::to_string(port));
    std::vector<RadioReading> readings;
    radio.startPolling([] {});
    // Only the newest reading counts; the test keeps each it takes.
    auto seen = [&](const RadioReading& wanted) {
        return waitUntil([&] {
            if (auto r = radio.takeReading()) readings.push_back(*r);
            return !readings.empty() && readings.back() == wanted;
        });
    };
    EXPECT_TRUE(seen({RadioReading::State::tuned, 145'000'000, "FM"}));
    ASSERT_TRUE(rigctld.command("F 14025000") && rigctld.command("M CW 500"));
    EXPECT_TRUE(seen({RadioReading::State::tuned, 14'025'000, "CW"}));
    rigctld.stop();
    EXPECT_TRUE(seen({RadioReading::State::lost, 0, ""}));
    rigctld.start();
    ASSERT_TRUE(waitUntil([&] { return rigctld.answers(); })) << "rigctld did not come back";
    EXPECT_TRUE(seen({RadioReading::State::tuned, 145'000'000, "FM"}));
}

}  // namespace
}  // namespace qx0z
