// How the program meets its NATS servers, said once: the connection's options (the
// servers, TLS and whom it trusts, the user's NKey) and the configuration of the stream it
// creates. The stream's worker calls these, whatever its own shape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/nats/nkeys.h"
#include "platform/shared_stream.h"

struct __natsOptions;
struct __jsCtx;
struct jsStreamConfig;
struct jsStreamInfo;

namespace qx0z {

// Who the program is to the servers, beyond what a URL says.
struct NatsCredentials {
    // The user's NKey, "U..."; empty: none (a token or user:password may stand in a URL).
    std::string publicKey;
    // Signs the server's nonce at every connection; it never leaves the process.
    nkeys::Seed seed{};
    // Where replies come to ("_INBOX.A": "_INBOX.A.>"), the only subjects a user of a locked
    // server may read; empty: the library's own.
    std::string inboxPrefix;
    // The PEM certificates that a TLS server's must chain to; empty: the machine's trusted
    // ones. Given, they make TLS a must, whatever the URLs' schemes.
    std::string authorities;
};

struct NatsStreamSettings {
    std::vector<std::string> urls;  // nats:// or tls://; a token or user:password in them only without an NKey
    std::string clientName;         // how the servers list this connection
    std::string streamName;
    std::string subjects;  // the stream's subject filter, such as "club.*"
    NatsCredentials credentials{};
    // False for a user the servers do not let create the stream: a missing stream is
    // waited for (NO STREAM) instead of asked for in vain.
    bool createsStream = true;
};

// Neither an NKey nor a token or user in any URL: a server that lets such a client in
// lets anyone on the network in.
bool withoutCredentials(const NatsStreamSettings& settings);

// How long the stream remembers a message's id: one sent again within it is stored once.
// Long enough for a publish whose acknowledgement was lost to be sent again, and short, so
// that an id someone else took first blocks it for minutes at most.
inline constexpr std::int64_t duplicateWindowNs = 2LL * 60 * 1000 * 1000 * 1000;

// The servers, client name, TLS and the user of `settings`, set on `options`. The options
// keep a pointer to `settings.credentials`, which must outlive every connection made with
// them. StreamProblem::tlsFailed when the trusted certificates given cannot be read.
StreamProblem setConnectionOptions(__natsOptions* options, const NatsStreamSettings& settings);

// `config` (initialised here) as the program creates the stream of `settings` with
// `replicas` copies: on file, messages never deleted or purged, ids remembered for the
// duplicate window. Its subjects point at `subject`, which is set to point into `settings`.
void clubStreamConfig(jsStreamConfig& config, const NatsStreamSettings& settings, const char*& subject, int replicas);

// A stream that an earlier version made lets messages be deleted and purged and remembers
// ids for days: it is updated to deny both and to the short window, everything else (its
// messages first of all) kept. A server that refuses the update leaves it as it was, and
// the program goes on with it all the same.
void tightenStream(__jsCtx* jetStream, const jsStreamInfo& info);

}  // namespace qx0z
