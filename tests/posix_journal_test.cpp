// The journal's file on the real file system: the lock that keeps a second copy out, the
// bytes through append, replace and a restart, and the fallback folder.
#include "platform/posix/posix_journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "harness.h"

namespace qx0z::test {
namespace {

TEST(PosixJournal, ASecondOpenInTheSameFolderIsLockedOutAndChangesNothing) {
    TempFolder folder;
    OpenedJournal first = openPosixJournal(folder.path(), "");
    ASSERT_EQ(first.result, JournalOpening::opened);
    ASSERT_TRUE(first.journal->append("one"));
    // The lock must hold across a replacement too, which puts a new file under the name.
    ASSERT_TRUE(first.journal->replace("two"));
    ASSERT_TRUE(first.journal->append("+three"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        OpenedJournal second = openPosixJournal(folder.path(), "");
        EXPECT_EQ(second.result, JournalOpening::locked);
        EXPECT_EQ(second.journal, nullptr);
    }
    EXPECT_EQ(folder.bytesOf(journalFileName), "two+three");
    EXPECT_EQ(first.journal->read(), "two+three");

    first.journal.reset();  // the program has ended: the next one may open it
    OpenedJournal next = openPosixJournal(folder.path(), "");
    ASSERT_EQ(next.result, JournalOpening::opened);
    EXPECT_EQ(next.journal->read(), "two+three");
}

TEST(PosixJournal, SetAsideKeepsTheBytesAndEndLeavesOnlyTheStateFile) {
    TempFolder folder;
    OpenedJournal opened = openPosixJournal(folder.path(), "");
    ASSERT_EQ(opened.result, JournalOpening::opened);
    ASSERT_TRUE(opened.journal->append("unreadable"));
    folder.put(std::string(journalFileName) + ".damaged-1", "an older one");
    std::string keptAs = opened.journal->setAside();
    EXPECT_EQ(keptAs, std::string(journalFileName) + ".damaged-2");
    EXPECT_EQ(folder.bytesOf(std::string(journalFileName) + ".damaged-2"), "unreadable");
    EXPECT_EQ(folder.bytesOf(std::string(journalFileName) + ".damaged-1"), "an older one");
    EXPECT_EQ(opened.journal->read(), "");

    ASSERT_TRUE(opened.journal->writeState("clock-offset-ms 5\n"));
    ASSERT_TRUE(opened.journal->writeState("clock-offset-ms 6\n"));
    opened.journal->end();
    EXPECT_FALSE(folder.bytesOf(journalFileName));
    EXPECT_EQ(folder.bytesOf(stateFileName), "clock-offset-ms 6\n");
    EXPECT_EQ(openPosixJournal(folder.path(), "").journal->readState(), "clock-offset-ms 6\n");
}

TEST(PosixJournal, AStartFolderThatIsGoneFallsBackToTheUsersFolder) {
    TempFolder folder;
    std::string gone = folder.pathOf("gone");
    std::string fallback = folder.pathOf("state/qx0z");
    OpenedJournal opened = openPosixJournal(gone, fallback);
    ASSERT_EQ(opened.result, JournalOpening::opened);
    EXPECT_TRUE(opened.fallback);
    EXPECT_EQ(opened.folder, fallback);
    ASSERT_TRUE(opened.journal->append("kept"));
    // Named after the start folder, so that two such folders keep two journals.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(fallback)) names.push_back(entry.path().filename());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind(std::string(journalFileName) + "-", 0), 0u) << names[0];
    EXPECT_NE(openPosixJournal(folder.pathOf("also-gone"), fallback).result, JournalOpening::locked);

    // Neither can be written: a journal still, whose every write fails.
    folder.put("blocker", "a file where a folder should be");
    OpenedJournal nowhere = openPosixJournal(gone, folder.pathOf("blocker/qx0z"));
    EXPECT_EQ(nowhere.result, JournalOpening::unwritable);
    ASSERT_NE(nowhere.journal, nullptr);
    EXPECT_FALSE(nowhere.journal->append("x"));
}

TEST(PosixJournal, OnlyLeftoversOfEndedProcessesAreRemoved) {
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);  // its pid is now of no process
    TempFolder folder;
    const std::string ended = ".qx0z-" + std::to_string(child) + "-1.tmp";
    const std::string alive = ".qx0z-" + std::to_string(::getpid()) + "-3.tmp";
    const std::vector<std::string> kept = {alive, ".qx0z-" + std::to_string(child) + "-1.tmp.keep", ".qx0z-journal",
                                           "DAY1.FDD"};
    folder.put(ended, "half a save");
    for (const std::string& name : kept) folder.put(name, "x");
    removeLeftoverTemporaries(folder.path());
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.names(), expected);
}

}  // namespace
}  // namespace qx0z::test
