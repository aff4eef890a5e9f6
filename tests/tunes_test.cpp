// The sound switch: the eight tunes play only while it is on.
#include <gtest/gtest.h>

#include "harness.h"

namespace qx0z::test {
namespace {

TEST(Tunes, EachTunePlaysItsStringOnlyWhileTheSoundIsOn) {
    Harness h;
    for (const TuneEntry& e : tuneTable) {
        SCOPED_TRACE(e.name);
        h.sys.soundEnabled = true;
        h.clearTunes();
        playTune(h.sys, e.tune);
        EXPECT_EQ(h.tunes(), std::vector<std::string>{std::string(e.name)});
        h.sys.soundEnabled = false;
        h.clearTunes();
        playTune(h.sys, e.tune);
        EXPECT_TRUE(h.tunes().empty());
    }
}

}  // namespace
}  // namespace qx0z::test
