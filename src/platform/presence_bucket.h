// The club's presence bucket: one small record per station under the station's own key,
// each gone from the bucket a while after it was last put. The real face runs threads of
// its own and never blocks its caller: what it hears comes back as news, taken on the
// owner's thread after the face has woken it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace qx0z {

struct PresenceNews {
    enum class Kind {
        entry,     // a key's newest value, or its removal
        caughtUp,  // every entry the bucket held when the watch began has come
        refresh,   // time to put the own record again, so that it does not expire
    } kind = Kind::entry;
    std::string key;
    std::string value;
    bool removed = false;
    // When the servers stored it, ns since 1970 by their clock.
    std::int64_t createdNs = 0;
};

class PresenceBucket {
public:
    virtual ~PresenceBucket() = default;
    // Puts `value` under the own key as soon as the bucket can be reached; a newer value
    // given before that replaces it.
    virtual void put(std::string value) = 0;
    virtual std::vector<PresenceNews> takeNews() = 0;
    // Blocks until the entries the bucket held have all come, or `until`; whether they have.
    virtual bool waitUntilCaughtUp(std::chrono::steady_clock::time_point until) = 0;
};

}  // namespace qx0z
