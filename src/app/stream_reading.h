// Reading a shared stream to its end before the program goes on: the club's log and a
// spare laptop's start need everything the stream holds, not what has arrived so far.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string_view>

#include "platform/shared_stream.h"

namespace qx0z {

struct StreamReading {
    // Every message the stream held when it was reached has arrived.
    bool complete = false;
    // The way to the stream as last told (see StreamNews' link).
    bool connected = false;
    int servers = 0;
    StreamProblem problem = StreamProblem::none;
    std::size_t messages = 0;  // taken
};

// Why a reading did not come to its end, in the words of the lines on standard error
// ("the servers refused the credentials (NOT AUTHORIZED)").
std::string_view whyNotRead(const StreamReading& reading);

// Hands each piece of news to `take`, oldest first, until the stream's messages up to its
// last one when it was reached have all arrived, the servers refuse or cannot be reached,
// or `limit` passes; it sleeps on the stream between news. A stream still being set up (a
// cluster electing its leader) is waited for; `slow`, when given, is called once if that
// takes more than `slowAfter`.
StreamReading readStreamToEnd(SharedStream& stream, std::chrono::milliseconds limit,
                              const std::function<void(StreamNews&)>& take, const std::function<void()>& slow = {},
                              std::chrono::milliseconds slowAfter = std::chrono::milliseconds(1000));

}  // namespace qx0z
