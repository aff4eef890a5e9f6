// A station's presence record as it goes into the bucket and comes back: every field
// survives, and a value this program would not write is refused whole.
#include "log/club_presence.h"

#include <gtest/gtest.h>

#include <string>

namespace qx0z::test {
namespace {

PresenceRecord sample() {
    PresenceRecord r;
    r.station = "CW1";
    r.run = 0x0123456789abcdefULL;
    r.code = 'H';
    r.onLogScreen = true;
    r.qsos = 974;
    r.clockMs = 1'750'000'123'456;
    r.parameters.ownCall = "W9XYZ";
    r.parameters.contestYear = "2026";
    r.parameters.powerClass = "\xFA\xFA" "150W";  // as the header pads it
    r.parameters.powerMultiplier = 2;
    r.parameters.bonusClaims[emergencyPower] = 100;
    r.parameters.bonusTotal = 100;
    return r;
}

TEST(ClubPresence, EveryFieldComesBack) {
    PresenceRecord none = sample();
    none.code = 0;
    none.onLogScreen = false;
    none.qsos = 0;
    for (const PresenceRecord& r : {sample(), none}) {
        std::optional<PresenceRecord> back = decodePresence(presenceKey(r.station), encodePresence(r));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, r);
    }
}

TEST(ClubPresence, WhatThisProgramDoesNotWriteIsRefused) {
    const std::string good = encodePresence(sample());
    ASSERT_TRUE(decodePresence("CW1", good));
    const std::size_t headerAt = good.size() - 200;
    const std::string tail = good.substr(headerAt - 1);  // the blank and the header
    struct Case {
        const char* why;
        std::string key;
        std::string value;
    };
    const Case cases[] = {
        {"another station's key", "SSB1", good},
        {"a later version", "CW1", "2" + good.substr(1)},
        {"a lower-case name", "cw1", "1 cw1 0123456789abcdef H L 974 1750000123456" + tail},
        {"run 0", "CW1", "1 CW1 0000000000000000 H L 974 1750000123456" + tail},
        {"a short run", "CW1", "1 CW1 0123456789abcde H L 974 1750000123456" + tail},
        {"a band/mode beyond P", "CW1", "1 CW1 0123456789abcdef Q L 974 1750000123456" + tail},
        {"a screen word", "CW1", "1 CW1 0123456789abcdef H X 974 1750000123456" + tail},
        {"a negative count", "CW1", "1 CW1 0123456789abcdef H L -1 1750000123456" + tail},
        {"a count beyond a log", "CW1", "1 CW1 0123456789abcdef H L 100000 1750000123456" + tail},
        {"a leading zero", "CW1", "1 CW1 0123456789abcdef H L 0974 1750000123456" + tail},
        {"a clock word", "CW1", "1 CW1 0123456789abcdef H L 974 12:00" + tail},
        {"a short header", "CW1", good.substr(0, good.size() - 1)},
        {"a long header", "CW1", good + " "},
        {"a header that is none", "CW1", good.substr(0, headerAt) + std::string(200, 'x')},
        {"nothing", "CW1", ""},
    };
    for (const Case& c : cases) EXPECT_FALSE(decodePresence(c.key, c.value)) << c.why;
}

}  // namespace
}  // namespace qx0z::test
