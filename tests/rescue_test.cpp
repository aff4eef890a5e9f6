// The rescue file written when the terminal goes away.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/rescue.h"
#include "harness.h"
#include "log/log_file.h"

namespace qx0z::test {
namespace {

TEST(Rescue, OnlyALogWithWorkInItIsWorthKeeping) {
    Harness h;
    EXPECT_FALSE(holdsWork(h.sys));
    h.sys.stationParameters.category = "A";
    EXPECT_TRUE(holdsWork(h.sys));
    Harness g;
    ASSERT_TRUE(appendQsoRecord(g.sys.log, "K9XYZ", "14:07:00", freeTextSpace(g.sys)));
    EXPECT_TRUE(holdsWork(g.sys));
}

TEST(Rescue, TakesTheFirstFreeNameAndNeverReplacesAFile) {
    TempFolder folder;
    folder.put("rescue01.fdd", "someone else's");  // names compare without regard to case
    // Nobody reads this FIFO: writing into it would hold the program on its way out.
    ASSERT_EQ(::mkfifo(folder.pathOf("RESCUE02.FDD").c_str(), 0600), 0);
    Harness h(onDisk(folder));
    h.sys.stationParameters.ownCall = "N0CALL";
    ASSERT_TRUE(appendQsoRecord(h.sys.log, "K9XYZ", "14:07:00", freeTextSpace(h.sys)));
    countQso(h.sys.log);

    EXPECT_EQ(writeRescueFile(h.sys), "RESCUE03.FDD");
    EXPECT_EQ(writeRescueFile(h.sys), "RESCUE04.FDD");
    EXPECT_EQ(folder.bytesOf("rescue01.fdd"), "someone else's");

    auto bytes = folder.bytesOf("RESCUE03.FDD");
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 223u);
    EXPECT_EQ(bytes->substr(0, 9), "N0CALLxxx");
    EXPECT_EQ(bytes->substr(116, 4), "1xxx");  // the 40 m SSB counter
    EXPECT_EQ(bytes->substr(200, 20), "E>K9XYZ<xxxx1xxx1407");
    EXPECT_EQ(bytes->substr(220), "\r\n\x1a");
}

TEST(Rescue, ADiskThatRefusesGivesNoName) {
    TempFolder folder;
    auto disk = std::make_unique<FaultyFileSystem>(onDisk(folder));
    disk->writeFails = diskFull;
    Harness h(std::move(disk));
    h.sys.stationParameters.ownCall = "N0CALL";
    EXPECT_EQ(writeRescueFile(h.sys), std::nullopt);
}

}  // namespace
}  // namespace qx0z::test
