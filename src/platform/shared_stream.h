// A shared message stream: one ordered, replicated log of messages on a set of servers
// that several programs write to and read from the start. The real face runs threads of
// its own and never blocks its caller: messages to send wait in it until the stream has
// acknowledged them, and what it hears comes back as news that the owner takes on its
// own thread, after the face has woken it with the wake it was given.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qx0z {

struct StreamMessage {
    std::string subject;
    // The stream stores a message once per id, however often it is sent.
    std::string id;
    std::string payload;
    friend bool operator==(const StreamMessage&, const StreamMessage&) = default;
};

// Why the stream cannot be reached or cannot store; shown to the operator, so never a
// server's text, an address or a secret.
enum class StreamProblem { none, noServer, notAuthorized, tlsFailed, noJetStream, streamUnavailable };

struct StreamNews {
    enum class Kind { message, acknowledged, link } kind = Kind::message;
    // message: its place in the stream and what it says; `pending` is how many more the
    // stream held for this reader when it was sent (0: caught up). acknowledged: the place
    // of the message the stream holds under the id.
    std::uint64_t sequence = 0;
    std::uint64_t pending = 0;
    std::string subject;
    std::string payload;
    // message: when the stream stored it, in nanoseconds since 1970 (0: not known).
    std::int64_t storedAt = 0;
    // acknowledged: the id of a message the stream has stored; `duplicate`: it held a message
    // under that id already (the one at `sequence`), which may be this one sent before or
    // another that took the id first, and stored nothing new.
    std::string id;
    bool duplicate = false;
    // link: whether a server takes what the station publishes, whether the stream has
    // acknowledged it lately (false: messages have waited for that for seconds), the
    // stream's servers that are current as last counted, and why not when it is known.
    bool connected = false;
    bool storing = true;
    int servers = 0;
    StreamProblem problem = StreamProblem::none;
    // link: the sequence of the stream's last message when the link was told (0: empty), so
    // that a reader knows when it has read everything the stream held.
    std::uint64_t lastSequence = 0;
};

// The messages of one subject read to the last one the stream held of it.
struct SubjectReading {
    bool complete = false;  // every one of them arrived
    // The way to the stream as last told (see StreamNews' link), when it is incomplete.
    bool connected = false;
    StreamProblem problem = StreamProblem::none;
    std::vector<StreamNews> messages;  // oldest first
};

class SharedStream {
public:
    virtual ~SharedStream() = default;
    // Queues `message` behind every one not yet acknowledged; they go out in order.
    virtual void send(StreamMessage message) = 0;
    // The news since the last call, oldest first.
    virtual std::vector<StreamNews> takeNews() = 0;
    // Blocks until there is news to take or `until` has come; whether there is.
    virtual bool waitForNews(std::chrono::steady_clock::time_point until) = 0;
    // Reads the messages of `subject` alone to their end, beside the news, within `limit`
    // (a stream still being set up waited for); `slow`, when given, is called once if that
    // takes more than a second. They come again among the news, in their place.
    virtual SubjectReading readSubject(const std::string& subject, std::chrono::milliseconds limit,
                                       const std::function<void()>& slow = {}) = 0;
};

}  // namespace qx0z
