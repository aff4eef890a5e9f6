// DOS-style names on the real file system, in a temporary folder: drives, folders, case,
// failures as error codes, the replacing write and the listing.
#include "platform/posix/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "harness.h"

namespace qx0z::test {
namespace {

// The code a call throws, 0 when it succeeds.
template <typename F>
int codeOf(F&& call) {
    try {
        // Whatever the call returns is dropped, so callers that need a result store it from inside
        // their lambda. An exception of another type is not caught here and fails the test.
        call();
    } catch (const PlatformError& e) {
        return e.code();
    }
    return 0;
}

// As codeOf, but in a child process, so that a call that blocks fails the case instead of
// holding up the test: -1 when the call had not returned within a few seconds.
template <typename F>
int codeWithoutBlocking(F&& call) {
    // When the alarm goes off, the default action of SIGALRM ends the child, which a call stuck in
    // open() cannot prevent.
    constexpr unsigned limitSeconds = 5;
    // The child works on a copy of memory: what the call does to files lasts, but variables it
    // sets are lost to the parent. It leaves through _exit, which runs no destructors, so the
    // fixture is not torn down twice.
    pid_t child = ::fork();
    if (child == 0) {
        ::alarm(limitSeconds);
        ::_exit(codeOf(call));
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -2;
    // An exit status carries only eight bits, so codes from 0 to 255 come through unchanged. A
    // child ended by a signal has not exited in this sense and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives each test a small tree whose names on disk differ in case from the DOS names asked for.
// The constructor's body runs after `files` is made, so the file system has to find entries that
// appear later.
class PosixFiles : public ::testing::Test {
protected:
    PosixFiles() {
        folder.put("day1.fdd", "one");
        std::filesystem::create_directory(folder.pathOf("sub"));
        folder.put("sub/Day2.Fdd", "two");
        // A folder whose name looks like a log's: it passes every check of the name and can be
        // refused only for what it is.
        std::filesystem::create_directory(folder.pathOf("FOLDER.FDD"));
    }
    std::unique_ptr<FileSystem> withConfig(PosixFileSystemConfig config) {
        // Replaces any root the caller gave, which is why the tests pass an empty one.
        config.root = folder.path();
        return makePosixFileSystem(std::move(config));
    }
    // Must stay declared before `files`, whose initializer uses it: members are built in this
    // order and destroyed in reverse.
    TempFolder folder;
    std::unique_ptr<FileSystem> files = onDisk(folder);
};

TEST_F(PosixFiles, NamesFindTheirFilesOrFailWithTheirCode) {
    struct Case {
        std::string name;
        int code;
        std::string bytes;
    };
    // A missing last part gives fileNotFound, while a folder part that is missing or is a file
    // gives pathNotFound. A bare name, a leading backslash and C: all start at the root.
    const Case cases[] = {
        {"DAY1.FDD", 0, "one"},
        {"day1.fdd", 0, "one"},
        {"C:DAY1.FDD", 0, "one"},
        {"c:\\DAY1.FDD", 0, "one"},
        {"\\DAY1.FDD", 0, "one"},
        {"SUB\\DAY2.FDD", 0, "two"},
        {"C:\\SUB\\DAY2.FDD", 0, "two"},
        {"MISSING.FDD", fileNotFound, ""},
        {"A:DAY1.FDD", deviceUnavailable, ""},
        {"NOSUCH\\DAY1.FDD", pathNotFound, ""},
        {"DAY1.FDD\\X.FDD", pathNotFound, ""},  // a file is no folder
        {".FDD", badFileName, ""},              // the empty name
        {"SUB\\\\DAY2.FDD", badFileName, ""},
        {"SUB\\", badFileName, ""},
        {"..\\DAY1.FDD", badFileName, ""},
        {"SUB\\..\\DAY1.FDD", badFileName, ""},
        {"C:B:C.FDD", badFileName, ""},
        {"1:DAY1.FDD", badFileName, ""},
        {"*.FDD", badFileName, ""},
        {std::string(300, 'A') + ".FDD", badFileName, ""},
        {"FOLDER.FDD", pathFileAccessError, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case: a read that throws assigns nothing, so failing cases must find it
        // empty.
        std::string bytes;
        EXPECT_EQ(codeOf([&] { bytes = files->readFile(c.name, 1000); }), c.code);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(codeOf([&] { files->probe(c.name); }), c.code);
    }
}

TEST_F(PosixFiles, TheExactSpellingWinsOverOthersThatDifferInCase) {
    // Together with the fixture's day1.fdd this makes three files, so the test needs a
    // case-sensitive file system. Capitals sort before small letters, which puts DAY1.FDD ahead of
    // Day1.fdd and day1.fdd.
    folder.put("DAY1.FDD", "upper");
    folder.put("Day1.fdd", "mixed");
    EXPECT_EQ(files->readFile("DAY1.FDD", 100), "upper");
    EXPECT_EQ(files->readFile("Day1.fdd", 100), "mixed");
    EXPECT_EQ(files->readFile("dAY1.FDD", 100), "upper");  // of the others, "DAY1.FDD" sorts first
    EXPECT_EQ(files->readFile("day1.fdd", 100), "one");
}

TEST_F(PosixFiles, ReadingStopsAtTheLimit) {
    folder.put("big.fdd", std::string(200000, 'b'));
    EXPECT_EQ(files->readFile("BIG.FDD", 5), "bbbbb");
    // The limit of 1,048,576 lies above the file's 200,000 bytes: the read ends with the file and
    // pads nothing.
    EXPECT_EQ(files->readFile("BIG.FDD", 1 << 20).size(), 200000u);
}

TEST_F(PosixFiles, MappedDrivesStandForTheirFolders) {
    TempFolder other;
    other.put("log.fdd", "elsewhere");
    auto mapped =
        withConfig({.root = "", .drives = {{'A', other.path()}, {'B', other.pathOf("gone")}}, .write = nullptr});
    EXPECT_EQ(mapped->readFile("A:LOG.FDD", 100), "elsewhere");
    EXPECT_EQ(mapped->readFile("a:\\LOG.FDD", 100), "elsewhere");
    EXPECT_EQ(mapped->readFile("DAY1.FDD", 100), "one");
    // B: has a folder assigned that does not exist, D: has none at all, and the two get different
    // codes.
    EXPECT_EQ(codeOf([&] { mapped->probe("B:LOG.FDD"); }), diskNotReady);
    EXPECT_EQ(codeOf([&] { mapped->probe("D:LOG.FDD"); }), deviceUnavailable);
    mapped->writeFile("A:NEW.FDD", "new");
    EXPECT_EQ(other.bytesOf("NEW.FDD"), "new");
}

TEST_F(PosixFiles, WritingReplacesTheFileTheNameMeans) {
    // Under the common umask of 022 a file created with 0666 would get 0644, so finding 0640
    // afterwards shows that the old mode was carried over.
    chmod(folder.pathOf("day1.fdd").c_str(), 0640);
    files->writeFile("DAY1.FDD", "replaced");
    files->writeFile("SUB\\DAY2.FDD", "also");
    files->writeFile("NEW.FDD", "fresh");
    // The old spellings remain, with no second DAY1.FDD beside day1.fdd and no temporary file.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"FOLDER.FDD", "NEW.FDD", "day1.fdd", "sub"}));
    EXPECT_EQ(folder.bytesOf("day1.fdd"), "replaced");
    EXPECT_EQ(folder.bytesOf("sub/Day2.Fdd"), "also");
    EXPECT_EQ(folder.bytesOf("NEW.FDD"), "fresh");
    struct stat st {};
    ASSERT_EQ(stat(folder.pathOf("day1.fdd").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(codeOf([&] { files->writeFile("FOLDER.FDD", "x"); }), pathFileAccessError);
    EXPECT_EQ(codeOf([&] { files->writeFile("NOSUCH\\NEW.FDD", "x"); }), pathNotFound);
}

TEST_F(PosixFiles, AFailedWriteLeavesTheOldFileByteForByte) {
    // The disk fills up halfway through the bytes.
    int calls = 0;
    // Given all 30 bytes of the first text, the first call writes 15 and reports a short write.
    // The writer has to come back for the rest, and that call fails with ENOSPC.
    auto full = withConfig({.root = "", .drives = {}, .write = [&](int fd, const void* data, std::size_t size) -> long {
                                if (++calls == 1) return static_cast<long>(::write(fd, data, size / 2));
                                errno = ENOSPC;
                                return -1;
                            }});
    EXPECT_EQ(codeOf([&] { full->writeFile("DAY1.FDD", "a much longer text than before"); }), diskFull);
    EXPECT_EQ(folder.bytesOf("day1.fdd"), "one");
    // Without the reset the next save would fail on its first call, before any bytes were written.
    calls = 0;
    EXPECT_EQ(codeOf([&] { full->writeFile("NEW.FDD", "a new file"); }), diskFull);
    // Neither the half-written bytes nor a new file stay behind.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"FOLDER.FDD", "day1.fdd", "sub"}));
}

TEST_F(PosixFiles, WriteProtectionIsRefused) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
    // Renaming a new file over an old one needs write permission on the folder only, so the file's
    // own mode has to be respected separately.
    chmod(folder.pathOf("day1.fdd").c_str(), 0444);
    EXPECT_EQ(codeOf([&] { files->writeFile("DAY1.FDD", "x"); }), permissionDenied);
    chmod(folder.pathOf("sub").c_str(), 0555);
    EXPECT_EQ(codeOf([&] { files->writeFile("SUB\\NEW.FDD", "x"); }), permissionDenied);
    // Sub must be writable again before Day2.Fdd in it can be deleted.
    chmod(folder.pathOf("sub").c_str(), 0755);
    EXPECT_EQ(folder.bytesOf("day1.fdd"), "one");
}

TEST_F(PosixFiles, ListingShowsEveryCaseOfTheExtensionLikeDos) {
    folder.put("DAY2.FDD", "");
    folder.put("Day3.Fdd", "");
    folder.put("FIELDDAY2024.fdd", "");
    folder.put("notes.txt", "");
    folder.put(".hidden.fdd", "");
    // Names come back in capitals, padded to eight characters before the dot; the twelve of
    // FIELDDAY2024 stay whole. The folder FOLDER.FDD and the hidden file are left out.
    FileSystem::Listing listing = files->list("*.FDD");
    EXPECT_EQ(listing.directory, "C:\\");
    EXPECT_EQ(listing.names,
              (std::vector<std::string>{"DAY1    .FDD", "DAY2    .FDD", "DAY3    .FDD", "FIELDDAY2024.FDD"}));
    EXPECT_GT(listing.freeBytes, 0u);

    listing = files->list("SUB\\*.FDD");
    EXPECT_EQ(listing.directory, "C:\\SUB");
    EXPECT_EQ(listing.names, std::vector<std::string>{"DAY2    .FDD"});
    // No match is an error, not an empty listing. The extension is not cut to three letters
    // either, or notes.txt would match.
    EXPECT_EQ(codeOf([&] { files->list("*.TXT2"); }), fileNotFound);
}

// A FIFO without a writer would hold a reader's open() for good, and a device or socket
// is no log either: each is refused at once, as a folder is, and left where it is.
TEST_F(PosixFiles, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(folder.pathOf("PIPE.FDD").c_str(), 0600), 0);
    // The relative target is resolved from the link's own folder, so this leads to the FIFO: the
    // kind that counts is the target's.
    std::filesystem::create_symlink("PIPE.FDD", folder.pathOf("LINK.FDD"));
    std::filesystem::create_symlink("/dev/null", folder.pathOf("NULL.FDD"));
    int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string socketPath = folder.pathOf("sock.fdd");
    // Strictly less, because copy() adds no terminator: the zeroed array must keep at least one
    // byte after the path.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);

    for (std::string name : {"PIPE.FDD", "LINK.FDD", "NULL.FDD", "SOCK.FDD", "FOLDER.FDD"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(codeWithoutBlocking([&] { files->readFile(name, 1000); }), pathFileAccessError);
        EXPECT_EQ(codeWithoutBlocking([&] { files->probe(name); }), pathFileAccessError);
        EXPECT_EQ(codeWithoutBlocking([&] { files->writeFile(name, "log"); }), pathFileAccessError);
        // A new file never takes a name in use: the rescue moves on to its next number.
        EXPECT_EQ(codeWithoutBlocking([&] { files->createFile(name, "log"); }), fileAlreadyExists);
    }
    ::close(listener);
    struct stat st {};
    // lstat looks at the entry itself, so a link put in its place would not pass for the FIFO.
    ASSERT_EQ(::lstat(folder.pathOf("PIPE.FDD").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::lstat(folder.pathOf("sock.fdd").c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"FOLDER.FDD", "LINK.FDD", "NULL.FDD", "PIPE.FDD", "day1.fdd",
                                                        "sock.fdd", "sub"}));
}

TEST(PosixErrors, ErrnoValuesMapToTheirCodes) {
    struct Case {
        int errnoValue;
        int code;
    };
    // ENOENT by itself gives fileNotFound, so the pathNotFound for a missing folder in the tests
    // above cannot come from this mapping alone.
    const Case cases[] = {
        {ENOENT, fileNotFound}, {ENOTDIR, pathNotFound},   {ENAMETOOLONG, badFileName}, {ENOSPC, diskFull},
        {EDQUOT, diskFull},     {EROFS, permissionDenied}, {EACCES, permissionDenied},  {EPERM, permissionDenied},
        {EMFILE, tooManyFiles}, {ENFILE, tooManyFiles},    {EIO, deviceIoError},        {EISDIR, pathFileAccessError},
        {ENOMEM, outOfMemory},  {EPROTO, deviceIoError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errnoValue);
        EXPECT_EQ(platformErrorForErrno(c.errnoValue), c.code);
    }
}

}  // namespace
}  // namespace qx0z::test
