// The headless shared stream, for tests: it keeps what the program sends, and the test
// hands it the news (messages from other stations, acknowledgements, link changes) that
// the program then takes on its next wake.
#pragma once

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/shared_stream.h"

namespace qx0z {

class HeadlessStream final : public SharedStream {
public:
    void send(StreamMessage message) override {
        std::lock_guard lock(mutex_);
        sent_.push_back(std::move(message));
    }
    std::vector<StreamNews> takeNews() override {
        std::lock_guard lock(mutex_);
        return std::exchange(news_, {});
    }
    // The messages of `subject` among the news told so far; complete once a link with the
    // stream reached has been told.
    SubjectReading readSubject(const std::string& subject, std::chrono::milliseconds,
                               const std::function<void()>& = {}) override {
        std::lock_guard lock(mutex_);
        SubjectReading reading;
        for (const StreamNews& n : news_) {
            if (n.kind == StreamNews::Kind::link) {
                reading.connected = n.connected;
                reading.problem = n.problem;
                reading.complete = reading.complete || (n.connected && n.problem == StreamProblem::none);
            } else if (n.kind == StreamNews::Kind::message && n.subject == subject) {
                reading.messages.push_back(n);
            }
        }
        return reading;
    }
    bool waitForNews(std::chrono::steady_clock::time_point until) override {
        std::unique_lock lock(mutex_);
        return arrived_.wait_until(lock, until, [this] { return !news_.empty(); });
    }

    // Test side.
    std::vector<StreamMessage> sent() const {
        std::lock_guard lock(mutex_);
        return sent_;
    }
    void tell(StreamNews news) {
        {
            std::lock_guard lock(mutex_);
            news_.push_back(std::move(news));
        }
        arrived_.notify_all();
    }
    // A message on the stream, with the next sequence number, which it returns.
    std::uint64_t deliver(std::string subject, std::string payload) {
        StreamNews n;
        n.kind = StreamNews::Kind::message;
        n.subject = std::move(subject);
        n.payload = std::move(payload);
        {
            std::lock_guard lock(mutex_);
            n.sequence = ++sequence_;
            news_.push_back(n);
        }
        arrived_.notify_all();
        return n.sequence;
    }
    // The stream took `id` for a repeat of the message it holds at `sequence`.
    void duplicate(std::string id, std::uint64_t sequence) {
        StreamNews n;
        n.kind = StreamNews::Kind::acknowledged;
        n.id = std::move(id);
        n.duplicate = true;
        n.sequence = sequence;
        tell(std::move(n));
    }
    // The stream has stored everything sent so far, and sends it back to its readers.
    void storeAll() {
        std::lock_guard lock(mutex_);
        arrived_.notify_all();
        for (const StreamMessage& m : sent_) {
            if (m.id.empty()) continue;
            StreamNews ack;
            ack.kind = StreamNews::Kind::acknowledged;
            ack.id = m.id;
            news_.push_back(ack);
            StreamNews echo;
            echo.subject = m.subject;
            echo.payload = m.payload;
            echo.sequence = ++sequence_;
            news_.push_back(std::move(echo));
        }
        sent_.clear();
    }
    // The way to the stream: `servers` current ones, or none and why. A server answers
    // unless the problem is one of reaching it.
    void link(int servers, StreamProblem problem = StreamProblem::none, bool storing = true) {
        StreamNews n;
        n.kind = StreamNews::Kind::link;
        n.servers = servers;
        n.problem = problem;
        n.connected = servers > 0 || problem == StreamProblem::noJetStream || problem == StreamProblem::streamUnavailable;
        n.storing = storing && n.connected && problem == StreamProblem::none;
        tell(std::move(n));
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<StreamMessage> sent_;
    std::vector<StreamNews> news_;
    std::uint64_t sequence_ = 0;
};

}  // namespace qx0z
