// The real program on a pseudo-terminal that stops taking output or goes away: it ends on
// the termination request or the hang-up instead of hanging, and gives the modes back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qx0z {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Generous: the machine is shared. The program acts within one poll of its keyboard.
constexpr auto deadline = 10s;

// The program on the slave side of a pty, started in a folder of its own. With
// `controlling` the pty is its controlling terminal (closing the master sends SIGHUP);
// without, the hang-up shows only on the terminal itself.
class PtyProgram {
public:
    explicit PtyProgram(bool controlling) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        // Held open here too: a master whose slave nobody holds reads as hung up.
        slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ::tcgetattr(slave_, &original_);
        resize(25, 40);
        static int started = 0;
        folder_ = std::filesystem::temp_directory_path() /
                  ("qx0z-pty-" + std::to_string(::getpid()) + "-" + std::to_string(++started));
        std::filesystem::create_directories(folder_);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setsid();
            if (controlling && ::ioctl(slave_, TIOCSCTTY, 0) != 0) ::_exit(126);
            if (::chdir(folder_.c_str()) != 0) ::_exit(126);
            for (int fd = 0; fd < 3; ++fd) ::dup2(slave_, fd);
            ::setenv("TERM", "xterm-256color", 1);
            ::execl(QX0Z_BINARY, QX0Z_BINARY, "--audio=none", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~PtyProgram() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        closeMaster();
        if (slave_ >= 0) ::close(slave_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    bool started() const { return pid_ > 0; }
    const std::filesystem::path& folder() const { return folder_; }

    // Reads what the program writes until `text` has come; "" reads for `within`.
    bool waitForOutput(const std::string& text, Clock::duration within = deadline) {
        auto end = Clock::now() + within;
        while (text.empty() || output_.find(text) == std::string::npos) {
            if (Clock::now() > end) return text.empty();
            pollfd ready{master_, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0) continue;
            char buffer[4096];
            ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) return false;
            output_.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    // Until the program waits for input, its output read: a key sent earlier could
    // fall into the typed-ahead keys that a screen drops when it starts.
    bool waitUntilWaiting() {
        auto end = Clock::now() + deadline;
        int calm = 0;
        while (calm < 2) {
            if (Clock::now() > end) return false;
            waitForOutput("", 20ms);
            calm = inPoll() ? calm + 1 : 0;
        }
        return true;
    }
    void send(const std::string& bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void resize(int rows, int cols) {
        winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
        ::ioctl(master_, TIOCSWINSZ, &size);
    }
    void signal(int number) { ::kill(pid_, number); }
    void closeMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }
    // The terminal's modes as the program left them.
    termios modes() const {
        termios now{};
        ::tcgetattr(master_, &now);
        return now;
    }
    const termios& original() const { return original_; }

    // The system call the program waits in, by number; -1 when it runs or is gone.
    long syscallWaitedIn() const {
        std::ifstream file("/proc/" + std::to_string(pid_) + "/syscall");
        long number = -1;
        file >> number;
        return number;
    }

    bool inPoll() const {
        long number = syscallWaitedIn();
#ifdef SYS_poll
        if (number == SYS_poll) return true;
#endif
        return number == SYS_ppoll;
    }

    // The exit status, once the program has ended within the deadline.
    std::optional<int> waitForExit() {
        auto end = Clock::now() + deadline;
        while (!status_ && Clock::now() < end) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_)
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            else
                std::this_thread::sleep_for(20ms);
        }
        return status_;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::filesystem::path folder_;
    std::string output_;
    termios original_{};
};

// Steps from the about screen to a screen that waits for keys.
void openLogScreen(PtyProgram& program) {
    ASSERT_TRUE(program.waitForOutput("Strike ANY key"));
    ASSERT_TRUE(program.waitUntilWaiting());
    program.send("x");
    ASSERT_TRUE(program.waitForOutput("MAIN MENU"));
    ASSERT_TRUE(program.waitUntilWaiting());
    program.send("3");
    ASSERT_TRUE(program.waitForOutput("DUPE CHECK"));
    ASSERT_TRUE(program.waitUntilWaiting());
}

// A frozen window or a stalled connection: the pty takes nothing more and the program
// blocks in a write. SIGTERM (the machine shutting down) must still end it, through its
// own way out: the logged QSO rescued, the terminal's modes given back.
TEST(TerminalOnAPty, StalledTerminalStillEndsOnTermination) {
    PtyProgram program(true);
    ASSERT_TRUE(program.started());
    openLogScreen(program);
    for (const char* key : {"K9XYZ", "\r", "\r"}) {
        program.send(key);
        ASSERT_TRUE(program.waitUntilWaiting());
    }
    // Nobody reads any more; every new size makes the program draw the whole screen.
    auto end = Clock::now() + deadline;
    for (int i = 0; program.syscallWaitedIn() != SYS_write; ++i) {
        ASSERT_LT(Clock::now(), end) << "the program never blocked writing to the pty";
        program.resize(25 + i % 2, 40 + i % 3);
        std::this_thread::sleep_for(20ms);
    }
    std::this_thread::sleep_for(100ms);
    ASSERT_EQ(program.syscallWaitedIn(), SYS_write);

    program.signal(SIGTERM);
    EXPECT_EQ(program.waitForExit(), 128 + SIGTERM);
    termios left = program.modes();
    EXPECT_EQ(left.c_lflag & (ECHO | ICANON | ISIG), program.original().c_lflag & (ECHO | ICANON | ISIG));
    EXPECT_EQ(left.c_iflag & (ICRNL | IXON), program.original().c_iflag & (ICRNL | IXON));
    // The empty log (203 bytes) and one record.
    std::error_code missing;
    EXPECT_EQ(std::filesystem::file_size(program.folder() / "RESCUE01.FDD", missing), 223u);
}

// The terminal closed under the program (the window shut, the connection dropped): it
// ends as on SIGHUP, whether or not the kernel sends one, on a screen that waits for keys
// and on one that blinks.
TEST(TerminalOnAPty, TerminalGoneAwayEndsTheProgram) {
    struct Case {
        const char* screen;
        bool controlling;
        const char* keys;  // after the LOG screen
        const char* shown;
    };
    const Case cases[] = {
        {"LOG screen, controlling terminal", true, "", "DUPE CHECK"},
        {"LOG screen, no controlling terminal", false, "", "DUPE CHECK"},
        {"SELECT BAND/MODE, no controlling terminal", false, "\033OQ", "update/exit"},
    };
    // Started together, so that their about screens pass at the same time.
    std::vector<std::unique_ptr<PtyProgram>> programs;
    for (const auto& c : cases) programs.push_back(std::make_unique<PtyProgram>(c.controlling));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].screen);
        PtyProgram& program = *programs[i];
        ASSERT_TRUE(program.started());
        openLogScreen(program);
        program.send(cases[i].keys);
        ASSERT_TRUE(program.waitForOutput(cases[i].shown));
        ASSERT_TRUE(program.waitUntilWaiting());
        program.closeMaster();
        EXPECT_EQ(program.waitForExit(), 128 + SIGHUP);
    }
}

}  // namespace
}  // namespace qx0z
