// Reading a shared stream to its end before the program goes on: the club's log and a
// spare laptop's start need everything the stream holds, not what has arrived so far.
#pragma once

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "platform/shared_stream.h"

namespace qx0z {

struct StreamReading {
    // Every message the stream held when it was reached has arrived.
    bool complete = false;
    int servers = 0;
    StreamProblem problem = StreamProblem::none;
    // All the news taken, messages and the rest, oldest first.
    std::vector<StreamNews> news;
};

// Takes news until the stream's messages up to its last one when it was reached have all
// arrived, the servers cannot be reached (or refuse), or `limit` passes. A stream still
// being set up (a cluster electing its leader) is waited for; `slow`, when given, is called
// once if that takes more than `slowAfter`.
StreamReading readStreamToEnd(SharedStream& stream, std::chrono::milliseconds limit,
                              const std::function<void()>& slow = {},
                              std::chrono::milliseconds slowAfter = std::chrono::milliseconds(1000));

// A stream whose first news are the ones a reading took already, so that its owner sees
// every piece of news once, in order.
class PrefetchedStream final : public SharedStream {
public:
    PrefetchedStream(SharedStream& stream, std::vector<StreamNews> taken) : stream_(stream), taken_(std::move(taken)) {}
    void send(StreamMessage message) override { stream_.send(std::move(message)); }
    std::vector<StreamNews> takeNews() override {
        std::vector<StreamNews> news = std::exchange(taken_, {});
        for (StreamNews& n : stream_.takeNews()) news.push_back(std::move(n));
        return news;
    }

private:
    SharedStream& stream_;
    std::vector<StreamNews> taken_;
};

}  // namespace qx0z
