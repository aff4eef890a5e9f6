// DOS-style names on a POSIX file system: name resolution without regard to case, reads,
// replacing writes through a temporary file, and the directory listing.
#include "platform/posix/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

namespace qx0z {

namespace {

struct ErrnoCode {
    int errnoValue;
    int code;
};

// Not an errno: a FIFO, device, socket or folder where a log file should be. Such a file
// is refused before anything waits on it (a FIFO without a writer blocks a reader's
// open for good).
constexpr int notARegularFile = -1;

// ENOENT means the file; a missing folder is found by the name resolution itself (76).
const ErrnoCode errnoCodes[] = {
    {notARegularFile, pathFileAccessError},
    {ENOENT, fileNotFound},
    {ENOTDIR, pathNotFound},
    {ENAMETOOLONG, badFileName},
    {EINVAL, badFileName},
    {EILSEQ, badFileName},
    {ENOSPC, diskFull},
    {EDQUOT, diskFull},
    {EFBIG, diskFull},
    {EROFS, permissionDenied},
    {EACCES, permissionDenied},
    {EPERM, permissionDenied},
    {EMFILE, tooManyFiles},
    {ENFILE, tooManyFiles},
    {EIO, deviceIoError},
    {ENOMEM, outOfMemory},
    {ENXIO, deviceUnavailable},
    {ENODEV, deviceUnavailable},
    {ETIMEDOUT, deviceTimeout},
#ifdef ENOMEDIUM
    {ENOMEDIUM, diskNotReady},
#endif
#ifdef EUCLEAN
    {EUCLEAN, diskMediaError},
#endif
    {EISDIR, pathFileAccessError},
    {ELOOP, pathFileAccessError},
    {EBUSY, pathFileAccessError},
    {ETXTBSY, pathFileAccessError},
    {EEXIST, pathFileAccessError},
};

[[noreturn]] void fail(int code) { throw PlatformError(code); }
[[noreturn]] void failErrno() { fail(platformErrorForErrno(errno)); }
[[noreturn]] void failNotRegular() { fail(platformErrorForErrno(notARegularFile)); }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

// DOS wildcards, "*" for any run and "?" for one character, without regard to case.
bool matches(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || upper(pattern[p]) == upper(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// Closes a descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the failure of a close, which may be a delayed write error.
    int close() { return ::close(std::exchange(fd_, -1)); }

private:
    int fd_;
};

// Up to `maxBytes` from an open descriptor.
std::string readUpTo(int fd, std::size_t maxBytes) {
    std::string bytes;
    char buffer[65536];
    while (bytes.size() < maxBytes) {
        std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
        ssize_t got = ::read(fd, buffer, want);
        if (got < 0) {
            if (errno == EINTR) continue;
            failErrno();
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

// A descriptor for reading the regular file `path`. A folder, FIFO, device or socket is
// refused before it is opened, so that a read never waits on one; the check after the
// open catches a name swapped in between.
int openFileForReading(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) failErrno();
    if (!S_ISREG(st.st_mode)) failNotRegular();
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) failErrno();
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        failNotRegular();
    }
    return fd;
}

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

enum class Kind { missing, file, folder };

Kind kindOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Kind::missing;
    return S_ISDIR(st.st_mode) ? Kind::folder : Kind::file;
}

// The names of a folder's entries, without "." and "..".
std::vector<std::string> entriesOf(const std::string& folder) {
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir) {
        if (errno == ENOENT) fail(pathNotFound);
        failErrno();
    }
    std::vector<std::string> names;
    errno = 0;
    while (dirent* entry = readdir(dir.get())) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    if (errno != 0) failErrno();
    return names;
}

// The entry of `folder` that `name` means: the exact spelling when there is one,
// otherwise the first in order of those that differ only in case; "" when none does.
std::string findEntry(const std::string& folder, std::string_view name) {
    std::string best;
    for (const std::string& entry : entriesOf(folder)) {
        if (entry == name) return entry;
        if (sameName(entry, name) && (best.empty() || entry < best)) best = entry;
    }
    return best;
}

// "DAY1    .FDD": the base padded to eight places, the point, the extension; upper case
// like every DOS name, and a "?" for a byte the screen could not show as it stands.
std::string dosListingName(std::string_view name) {
    std::string shown;
    for (char c : name) shown += (c >= ' ' && c <= '~') ? upper(c) : '?';
    std::size_t dot = shown.rfind('.');
    std::string base = shown.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : shown.substr(dot);
    if (base.size() < 8) base.resize(8, ' ');
    if (ext.empty()) ext = "    ";
    return base + ext;
}

class PosixFileSystem : public FileSystem {
public:
    explicit PosixFileSystem(PosixFileSystemConfig config) : config_(std::move(config)) {
        if (config_.root.empty()) {
            char buffer[PATH_MAX];
            config_.root = getcwd(buffer, sizeof buffer) ? buffer : ".";
        }
        if (!config_.write)
            config_.write = [](int fd, const void* data, std::size_t size) {
                return static_cast<long>(::write(fd, data, size));
            };
    }

    void probe(std::string_view dosName) override { Descriptor fd(openForReading(dosName)); }

    std::string readFile(std::string_view dosName, std::size_t maxBytes) override {
        Descriptor fd(openForReading(dosName));
        return readUpTo(fd.get(), maxBytes);
    }

    // The bytes go to a new file beside the old one, reach the disk, and only then take
    // the old name: a failure at any point leaves the old file exactly as it was.
    void writeFile(std::string_view dosName, std::string_view bytes) override { store(dosName, bytes, true); }

    // link() gives the name only when no file has it, so a file made meanwhile by
    // anyone else is never replaced either.
    void createFile(std::string_view dosName, std::string_view bytes) override { store(dosName, bytes, false); }

    Listing list(std::string_view pattern) override {
        Place place = resolve(pattern, true);
        Listing listing;
        listing.directory = place.dosFolder;
        for (const std::string& entry : entriesOf(place.folder)) {
            if (entry[0] == '.' || !matches(place.typed, entry)) continue;
            if (kindOf(place.folder + "/" + entry) != Kind::file) continue;
            listing.names.push_back(dosListingName(entry));
        }
        if (listing.names.empty()) fail(fileNotFound);
        std::sort(listing.names.begin(), listing.names.end());
        struct statvfs vfs {};
        if (::statvfs(place.folder.c_str(), &vfs) != 0) failErrno();
        listing.freeBytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
        return listing;
    }

    // The file `target` in `folder`, both ordinary paths, written as a log file is; one
    // `ownerOnly` is readable by its owner alone from its first byte, whatever it replaces.
    void storeAt(const std::string& folder, const std::string& target, std::string_view bytes, bool replace,
                 bool ownerOnly = false) {
        struct stat old {};
        bool replacing = ::stat(target.c_str(), &old) == 0;
        if (replacing && !replace) fail(fileAlreadyExists);
        if (replacing) {
            if (!S_ISREG(old.st_mode)) failNotRegular();
            if (::access(target.c_str(), W_OK) != 0) failErrno();
        }

        std::string temporary;
        int raw = -1;
        for (int attempt = 0; raw < 0; ++attempt) {
            temporary =
                folder + "/.qx0z-" + std::to_string(::getpid()) + "-" + std::to_string(++serial_) + ".tmp";
            raw = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0666);
            if (raw < 0 && (errno != EEXIST || attempt >= 100)) failErrno();
        }
        Descriptor fd(raw);
        try {
            if (replacing && !ownerOnly) (void)::fchmod(fd.get(), old.st_mode & 07777);
            writeAll(fd.get(), bytes);
            if (::fsync(fd.get()) != 0) failErrno();
            if (fd.close() != 0) failErrno();
            if (replace) {
                if (::rename(temporary.c_str(), target.c_str()) != 0) failErrno();
            } else {
                if (::link(temporary.c_str(), target.c_str()) != 0) {
                    if (errno == EEXIST) fail(fileAlreadyExists);
                    failErrno();
                }
                ::unlink(temporary.c_str());
            }
        } catch (...) {
            ::unlink(temporary.c_str());
            throw;
        }
        syncFolder(folder);
    }

private:
    void store(std::string_view dosName, std::string_view bytes, bool replace) {
        Place place = resolve(dosName);
        storeAt(place.folder, place.folder + "/" + (place.entry.empty() ? place.typed : place.entry), bytes, replace);
    }

    struct Place {
        std::string folder;     // the real folder
        std::string dosFolder;  // the same as DOS shows it: "C:\FD"
        std::string typed;      // the last part of the name as typed
        std::string entry;      // the existing entry it means, "" when there is none
    };

    // Drive, folders and name of a DOS-style name. A drive other than the current one
    // must be mapped (68); empty parts, "." and "..", and names that begin with a point
    // are bad names (64), so a name never leaves the folders of its drive; a folder that
    // is not there is 76. Only a listing takes the wildcards "*" and "?".
    Place resolve(std::string_view dosName, bool wildcards = false) {
        Place place;
        char drive = currentDrive;
        if (dosName.size() >= 2 && dosName[1] == ':') {
            drive = upper(dosName[0]);
            if (drive < 'A' || drive > 'Z') fail(badFileName);
            dosName.remove_prefix(2);
        }
        place.folder = driveFolder(drive);
        place.dosFolder = std::string(1, drive) + ":\\";
        if (!dosName.empty() && dosName[0] == '\\') dosName.remove_prefix(1);

        std::vector<std::string_view> parts;
        for (std::size_t start = 0;;) {
            std::size_t end = dosName.find('\\', start);
            parts.push_back(dosName.substr(start, end == std::string_view::npos ? end : end - start));
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        for (std::string_view part : parts)
            if (part.empty() || part[0] == '.' || part.size() > NAME_MAX ||
                part.find_first_of(std::string_view(":/\0", 3)) != std::string_view::npos)
                fail(badFileName);

        if (kindOf(place.folder) != Kind::folder) fail(drive == currentDrive ? pathNotFound : diskNotReady);
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            std::string entry = findEntry(place.folder, parts[i]);
            if (entry.empty() || kindOf(place.folder + "/" + entry) != Kind::folder) fail(pathNotFound);
            place.folder += "/" + entry;
            if (place.dosFolder.back() != '\\') place.dosFolder += '\\';
            for (char c : entry) place.dosFolder += upper(c);
        }
        place.typed = std::string(parts.back());
        if (place.typed.find_first_of("*?") != std::string::npos) {
            if (!wildcards) fail(badFileName);
        } else {
            place.entry = findEntry(place.folder, place.typed);
        }
        return place;
    }

    std::string driveFolder(char drive) const {
        for (const DriveMapping& mapping : config_.drives)
            if (upper(mapping.letter) == drive) return mapping.folder;
        if (drive == currentDrive) return config_.root;
        fail(deviceUnavailable);
    }

    // The kind is looked at before the open (a socket cannot be opened at all) and again
    // on what was opened, without waiting, in case the name changed hands in between.
    int openForReading(std::string_view dosName) {
        Place place = resolve(dosName);
        if (place.entry.empty()) fail(fileNotFound);
        return openFileForReading(place.folder + "/" + place.entry);
    }

    void writeAll(int fd, std::string_view bytes) {
        while (!bytes.empty()) {
            long put = config_.write(fd, bytes.data(), bytes.size());
            if (put < 0) {
                if (errno == EINTR) continue;
                failErrno();
            }
            if (put == 0) fail(deviceIoError);
            bytes.remove_prefix(static_cast<std::size_t>(put));
        }
    }

    // Makes the rename itself durable; a folder that cannot be synced is no failure of
    // the save, whose bytes are already on the disk.
    static void syncFolder(const std::string& folder) {
        int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        (void)::fsync(fd);
        ::close(fd);
    }

    PosixFileSystemConfig config_;
    unsigned serial_ = 0;
};

}  // namespace

std::string readPlainFile(const std::string& path, std::size_t maxBytes) {
    Descriptor fd(openFileForReading(path));
    return readUpTo(fd.get(), maxBytes);
}

int platformErrorForErrno(int errnoValue) {
    for (const ErrnoCode& e : errnoCodes)
        if (e.errnoValue == errnoValue) return e.code;
    return deviceIoError;
}

std::unique_ptr<FileSystem> makePosixFileSystem(PosixFileSystemConfig config) {
    return std::make_unique<PosixFileSystem>(std::move(config));
}

void writeFileAtPath(const std::string& path, std::string_view bytes, bool replace, bool ownerOnly) {
    if (path.empty() || path.back() == '/') fail(badFileName);
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    PosixFileSystem(PosixFileSystemConfig{}).storeAt(folder, path, bytes, replace, ownerOnly);
}

}  // namespace qx0z
