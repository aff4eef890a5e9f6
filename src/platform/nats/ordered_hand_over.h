// The hand-over of a stream's messages from the client library's delivery threads to the
// stream's news: strictly in the stream's order, each once. A reading started again (after
// a reconnect, or when the old one stalled) is a new delivery that resumes behind the last
// message handed on; the old one's delivery thread may still be running for a moment, and
// what it brings then is no longer taken, since the new delivery brings it again in its
// place. The caller serialises the calls (the stream's lock).
#pragma once

#include <cstdint>

namespace qx0z {

class OrderedHandOver {
public:
    // A new delivery, to resume at resumeAt(); the ones before it are done.
    std::uint64_t beginDelivery() { return ++current_; }
    // The stream sequence the newest delivery starts at.
    std::uint64_t resumeAt() const { return last_ + 1; }
    std::uint64_t lastHandedOn() const { return last_; }

    // Whether the message at `sequence`, brought by `delivery`, is handed on now.
    bool accept(std::uint64_t delivery, std::uint64_t sequence) {
        if (delivery != current_ || sequence <= last_) return false;
        last_ = sequence;
        return true;
    }

private:
    std::uint64_t current_ = 0;
    std::uint64_t last_ = 0;
};

}  // namespace qx0z
