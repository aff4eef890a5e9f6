// A radio whose frequency and mode the program follows. Its face reads it on a thread
// of its own and keeps the newest reading for the program's thread, which takes it
// without waiting: a slow or silent radio never holds up a key.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace qx0z {

struct RadioReading {
    enum class State { tuned, lost };
    State state = State::tuned;
    std::int64_t hertz = 0;  // tuned: the frequency
    std::string mode;        // tuned: the radio library's name of the mode ("USB", "CW")
    friend bool operator==(const RadioReading&, const RadioReading&) = default;
};

class Radio {
public:
    virtual ~Radio() = default;
    // The newest reading when it came after the last call; never blocks. Readings that a
    // newer one replaced before the call are gone: only the radio's state counts.
    virtual std::optional<RadioReading> takeReading() = 0;
};

// The hand-over from a radio's thread to the program's: one slot holding the newest
// reading, and a call (Keyboard::wake) when a reading differs from the one before it.
class ReadingMailbox {
public:
    explicit ReadingMailbox(std::function<void()> onNews = {}) : onNews_(std::move(onNews)) {}
    void setOnNews(std::function<void()> onNews) {
        std::lock_guard lock(mutex_);
        onNews_ = std::move(onNews);
    }
    // A reading equal to the last one put is no news and wakes nobody.
    void put(const RadioReading& reading) {
        std::function<void()> notify;
        {
            std::lock_guard lock(mutex_);
            if (last_ == reading) return;
            last_ = reading;
            fresh_.store(true, std::memory_order_release);
            notify = onNews_;
        }
        if (notify) notify();
    }
    // Cheap when nothing came: the program's thread asks after every wait.
    std::optional<RadioReading> take() {
        if (!fresh_.load(std::memory_order_acquire)) return std::nullopt;
        std::lock_guard lock(mutex_);
        fresh_.store(false, std::memory_order_relaxed);
        return last_;
    }

private:
    std::mutex mutex_;
    std::optional<RadioReading> last_;
    std::atomic<bool> fresh_{false};
    std::function<void()> onNews_;
};

}  // namespace qx0z
