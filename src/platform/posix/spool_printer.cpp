// The spooler printer: a document handed to lp as one job of UTF-8 text, run without a
// shell and watched with a time-out; and the question whether a default queue exists.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "platform/posix/printers.h"

extern char** environ;

namespace qx0z {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto childPoll = std::chrono::milliseconds(10);

// Closes a descriptor on every way out.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

struct ChildRun {
    int spawnError = 0;  // errno of a program that could not be started
    bool timedOut = false;
    int status = 0;      // waitpid's status
    std::string output;  // standard output, when captured
};

int remainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// Runs `path` with `args` and no shell: standard input from `input` (-1: /dev/null),
// standard output captured or dropped, standard error dropped (a child must not write
// into the terminal the program draws on). The child leads a process group of its own,
// so that whatever it started is ended with it when the time-out kills it: a stuck lp
// may be waiting on a helper of its own, which would otherwise live on.
ChildRun runChild(const std::string& path, const std::vector<std::string>& args, int input, bool capture,
                  int timeoutMs, char** env) {
    ChildRun run;
    Fd devNull(::open("/dev/null", O_RDWR | O_CLOEXEC));
    int pipeEnds[2] = {-1, -1};
    if (capture && ::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        run.spawnError = errno;
        return run;
    }
    Fd readEnd(pipeEnds[0]), writeEnd(pipeEnds[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input >= 0 ? input : devNull.fd, 0);
    posix_spawn_file_actions_adddup2(&actions, capture ? writeEnd.fd : devNull.fd, 1);
    posix_spawn_file_actions_adddup2(&actions, devNull.fd, 2);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    int error = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), env);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        run.spawnError = error;
        return run;
    }
    ::close(writeEnd.fd);
    writeEnd.fd = -1;

    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (capture) {
        char buffer[512];
        for (;;) {
            pollfd ready{readEnd.fd, POLLIN, 0};
            int r = ::poll(&ready, 1, remainingMs(deadline));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;  // time is up
            ssize_t n = ::read(readEnd.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;  // end of the output
            run.output.append(buffer, static_cast<std::size_t>(n));
        }
    }
    for (;;) {
        pid_t done = ::waitpid(pid, &run.status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) return run;
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(childPoll);
    }
    ::kill(-pid, SIGKILL);
    while (::waitpid(pid, &run.status, 0) < 0 && errno == EINTR) {
    }
    run.timedOut = true;
    return run;
}

bool exitedWell(const ChildRun& run) { return WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0; }

// The environment with the C locale, so that lpstat answers in words we can read.
std::vector<std::string> cLocaleEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry(*e);
        if (entry.starts_with("LC_ALL=") || entry.starts_with("LANG=") || entry.starts_with("LC_MESSAGES=")) continue;
        env.emplace_back(entry);
    }
    env.emplace_back("LC_ALL=C");
    return env;
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

std::string findOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (;;) {
        std::size_t colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        if (dir.empty()) dir = ".";
        std::string candidate = dir + "/" + std::string(program);
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos) return "";
        dirs.remove_prefix(colon + 1);
    }
}

std::string printerTextUtf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size() * 2);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= cp437.size(); ++i) {
        bool control = i < cp437.size() && (cp437[i] == '\r' || cp437[i] == '\n' || cp437[i] == '\f');
        if (i < cp437.size() && !control) continue;
        out += cp437ToUtf8(cp437.substr(start, i - start));
        if (control) out += cp437[i];
        start = i + 1;
    }
    return out;
}

bool spoolerHasDefault(int answerMs) {
    if (findOnPath("lp").empty()) return false;
    if (isSet("LPDEST") || isSet("PRINTER")) return true;
    std::string lpstat = findOnPath("lpstat");
    if (lpstat.empty()) return false;
    std::vector<std::string> env = cLocaleEnvironment();
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    ChildRun run = runChild(lpstat, {"lpstat", "-d"}, -1, true, answerMs, envp.data());
    return run.spawnError == 0 && !run.timedOut && run.output.find("system default destination:") != std::string::npos;
}

SpoolPrinter::SpoolPrinter(std::string queue, int jobTimeoutMs) : queue_(std::move(queue)), jobTimeoutMs_(jobTimeoutMs) {}

void SpoolPrinter::beginDocument() {
    document_.clear();
    lpPath_ = findOnPath("lp");
    if (lpPath_.empty()) throw PlatformError(deviceUnavailable);
}

void SpoolPrinter::write(std::string_view cp437) { document_.append(cp437); }

void SpoolPrinter::endDocument() {
    std::string text = printerTextUtf8(document_);
    document_.clear();
    if (text.empty()) return;  // an abort before the first line prints nothing
    // The job goes to lp from an unnamed file rather than a pipe: lp reads at its own
    // pace and no write of ours can block on it.
    std::FILE* job = std::tmpfile();
    if (!job) throw PlatformError(deviceFault);
    bool written = std::fwrite(text.data(), 1, text.size(), job) == text.size() && std::fflush(job) == 0 &&
                   ::lseek(fileno(job), 0, SEEK_SET) == 0;
    if (!written) {
        std::fclose(job);
        throw PlatformError(deviceFault);
    }
    std::vector<std::string> args = {"lp"};
    // One argument, so that no queue name can pass for an option.
    if (!queue_.empty()) args.push_back("-d" + queue_);
    ChildRun run = runChild(lpPath_, args, fileno(job), false, jobTimeoutMs_, environ);
    std::fclose(job);
    if (run.spawnError != 0) throw PlatformError(deviceUnavailable);
    if (run.timedOut) throw PlatformError(deviceTimeout);
    if (!exitedWell(run)) throw PlatformError(deviceFault);
}

DefaultPrinter::DefaultPrinter(std::string fallbackFile, PrinterTimeouts timeouts)
    : answerMs_(timeouts.answerMs), file_(std::move(fallbackFile), timeouts.writeMs), spool_("", timeouts.jobMs) {}

void DefaultPrinter::beginDocument() {
    active_ = spoolerHasDefault(answerMs_) ? static_cast<Printer*>(&spool_) : &file_;
    last_ = active_;
    active_->beginDocument();
}

void DefaultPrinter::write(std::string_view cp437) {
    if (!active_) beginDocument();
    active_->write(cp437);
}

void DefaultPrinter::endDocument() {
    if (active_) active_->endDocument();
    active_ = nullptr;
}

}  // namespace qx0z
