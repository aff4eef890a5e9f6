// The club's board (--board): the program without its screen, reading the club's stream
// and serving one live page of the whole club on the site's network. It logs nothing and
// writes nothing to the stream; no request to its page changes anything.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "log/club_board.h"
#include "platform/nats/nats_settings.h"
#include "platform/shared_stream.h"

namespace qx0z {

// The board's own link to the club's servers, shown on the page beside the club's state.
struct BoardLink {
    int servers = 0;
    StreamProblem problem = StreamProblem::none;
    bool reading = true;  // the stream's older messages are still coming
};

// The state as the page reads it: one line of JSON. Every text from the stream passes the
// one quoting that keeps markup out (and CP437 becomes UTF-8 on the way).
std::string boardStateJson(const BoardState& state, const BoardLink& link);

inline constexpr int exitBoardCannotListen = 1;

// Serves the board of the club that `club` reaches (its servers and credentials), logging
// by `rules`, at `address`:`port` (0: a free port) until SIGINT, SIGTERM or SIGHUP; the
// address to open goes on `out`, an address it cannot listen on is a refused start. The
// exit status.
int runClubBoard(NatsStreamSettings club, const std::string& address, int port, const RuleSet& rules,
                 std::FILE* out);

}  // namespace qx0z
