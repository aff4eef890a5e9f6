// The journal's file: appends synced with fdatasync, the folder's entry synced the first
// time, replacement through a synced temporary file and a rename, and an flock held for
// the whole run.
#include "platform/posix/posix_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace qx0z {

namespace {

constexpr int maxSetAsideNumber = 999;

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

std::string readAll(int fd) {
    std::string bytes;
    char buffer[65536];
    for (off_t at = 0;;) {
        ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        at += got;
    }
    return bytes;
}

std::string readFileAt(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string bytes = readAll(fd);
    ::close(fd);
    return bytes;
}

// Writes `bytes` to `temporary`, syncs it and renames it to `path`; the descriptor of
// the new file, open for appending, or -1.
int replaceFile(const std::string& folder, const std::string& temporary, const std::string& path,
                std::string_view bytes, bool lock) {
    int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    // Locked before the rename, so that the name never leads to an unlocked journal.
    bool ok = (!lock || ::flock(fd, LOCK_EX | LOCK_NB) == 0) && writeAll(fd, bytes) && ::fdatasync(fd) == 0 &&
              ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return -1;
    }
    syncFolder(folder);
    return fd;
}

class PosixJournal : public Journal {
public:
    PosixJournal(std::string folder, std::string name, std::string stateName, int fd)
        : folder_(std::move(folder)), path_(folder_ + "/" + name), statePath_(folder_ + "/" + stateName), fd_(fd) {}
    ~PosixJournal() override {
        if (fd_ >= 0) ::close(fd_);
    }

    std::string read() override { return fd_ < 0 ? std::string() : readAll(fd_); }

    bool append(std::string_view bytes) override {
        if (fd_ < 0 || !writeAll(fd_, bytes) || ::fdatasync(fd_) != 0) return false;
        if (!folderSynced_) {
            syncFolder(folder_);
            folderSynced_ = true;
        }
        return true;
    }

    bool appendLater(std::string_view bytes) override { return fd_ >= 0 && writeAll(fd_, bytes); }

    bool replace(std::string_view bytes) override {
        if (fd_ < 0) return false;
        int fd = replaceFile(folder_, path_ + ".new", path_, bytes, true);
        if (fd < 0) return false;
        ::close(fd_);  // the old file's lock goes with it; the new one holds its own
        fd_ = fd;
        folderSynced_ = true;
        return true;
    }

    std::string setAside() override {
        if (fd_ < 0) return {};
        for (int n = 1; n <= maxSetAsideNumber; ++n) {
            std::string name = path_ + ".damaged-" + std::to_string(n);
            // A second name for the file, then a new empty journal under the first.
            if (::link(path_.c_str(), name.c_str()) == 0) {
                syncFolder(folder_);
                replace("");
                return name.substr(folder_.size() + 1);
            }
            if (errno != EEXIST) return {};
        }
        return {};
    }

    void end() override {
        if (fd_ < 0) return;
        ::unlink(path_.c_str());
        syncFolder(folder_);
        ::close(fd_);
        fd_ = -1;
    }

    std::string readState() override { return readFileAt(statePath_); }

    bool writeState(std::string_view bytes) override {
        int fd = replaceFile(folder_, statePath_ + ".new", statePath_, bytes, false);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    }

private:
    std::string folder_;
    std::string path_;
    std::string statePath_;
    int fd_;
    bool folderSynced_ = false;
};

// Where no journal could be opened: every write fails, so that the program warns.
class UnwritableJournal : public Journal {
public:
    std::string read() override { return {}; }
    bool append(std::string_view) override { return false; }
    bool appendLater(std::string_view) override { return false; }
    bool replace(std::string_view) override { return false; }
    std::string setAside() override { return {}; }
    void end() override {}
    std::string readState() override { return {}; }
    bool writeState(std::string_view) override { return false; }
};

// Opens `folder/name` and takes its lock. The name may have been renamed over between the
// open and the lock (the other copy began a new journal): then the lock is on a file
// that is no longer the journal, and the open is tried again.
OpenedJournal openIn(const std::string& folder, const std::string& name, const std::string& stateName) {
    OpenedJournal opened;
    opened.folder = folder;
    std::string path = folder + "/" + name;
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) return opened;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            bool held = errno == EWOULDBLOCK;
            ::close(fd);
            opened.result = held ? JournalOpening::locked : JournalOpening::unwritable;
            return opened;
        }
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev) {
            // A write test: a folder of someone else's can still let us open a file in it
            // that is ours; what counts is that appends can be made.
            if (::access(folder.c_str(), W_OK) != 0) {
                ::close(fd);
                return opened;
            }
            opened.result = JournalOpening::opened;
            opened.journal = std::make_unique<PosixJournal>(folder, name, stateName, fd);
            return opened;
        }
        ::close(fd);
    }
    return opened;
}

// The start folder's journals in the user's folder are told apart by its path.
std::string suffixFor(const std::string& path) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (char c : path) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char text[24];
    std::snprintf(text, sizeof text, "-%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace

OpenedJournal openPosixJournal(const std::string& startFolder, const std::string& fallbackFolder) {
    char resolved[PATH_MAX];
    // The full name, for what the program tells the operator.
    std::string start = ::realpath(startFolder.c_str(), resolved) ? resolved : startFolder;
    OpenedJournal opened = openIn(start, std::string(journalFileName), std::string(stateFileName));
    if (opened.result == JournalOpening::unwritable && !fallbackFolder.empty() && makeFolders(fallbackFolder)) {
        std::string suffix = suffixFor(start);
        opened = openIn(fallbackFolder, std::string(journalFileName) + suffix, std::string(stateFileName) + suffix);
        opened.fallback = true;
    }
    if (opened.result == JournalOpening::unwritable) opened.journal = std::make_unique<UnwritableJournal>();
    return opened;
}

std::string userStateFolder() {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/qx0z";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/qx0z";
    return {};
}

bool makeFolders(const std::string& folder) {
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != '/') continue;
        std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void removeLeftoverTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> leftovers;
    while (dirent* entry = ::readdir(dir)) {
        // ".qx0z-PID-SERIAL.tmp", as the file system's replacing writes name them.
        long pid = 0;
        unsigned serial = 0;
        int consumed = 0;
        if (std::sscanf(entry->d_name, ".qx0z-%ld-%u.tmp%n", &pid, &serial, &consumed) != 2) continue;
        if (entry->d_name[consumed] != '\0' || pid <= 0) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        leftovers.push_back(folder + "/" + entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& path : leftovers) ::unlink(path.c_str());
}

}  // namespace qx0z
