// What a station has still to share: the messages not yet acknowledged by the stream, in
// order, and the serial its next message takes. The club session's own, on the program's
// thread alone.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/shared_stream.h"

namespace qx0z {

class Outbox {
public:
    virtual ~Outbox() = default;
    // A serial never given before by this station.
    virtual std::uint64_t nextSerial() = 0;
    // `serial` was given before (by an earlier run, or on another laptop under this name):
    // the next ones come after it.
    virtual void noteGiven(std::uint64_t serial) = 0;
    virtual void add(const StreamMessage& message) = 0;
    virtual void acknowledged(std::string_view id) = 0;
    virtual std::vector<StreamMessage> waiting() const = 0;
};

// Kept in memory; the club's journal entries bring it back at a restart. Serials start
// from the wall clock's milliseconds at start-up, so a restarted station does not give a
// serial again (the stream would take its messages for repeats) unless it logged faster
// than one QSO a millisecond before.
class MemoryOutbox final : public Outbox {
public:
    explicit MemoryOutbox(std::uint64_t firstSerial) : next_(firstSerial) {}
    std::uint64_t nextSerial() override { return next_++; }
    void noteGiven(std::uint64_t serial) override { next_ = std::max(next_, serial + 1); }
    void add(const StreamMessage& message) override { waiting_.push_back(message); }
    void acknowledged(std::string_view id) override {
        auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](const StreamMessage& m) { return m.id == id; });
        if (it != waiting_.end()) waiting_.erase(it);
    }
    std::vector<StreamMessage> waiting() const override { return {waiting_.begin(), waiting_.end()}; }

private:
    std::uint64_t next_;
    std::deque<StreamMessage> waiting_;
};

}  // namespace qx0z
