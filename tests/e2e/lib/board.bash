# The club's board (--board) in the background for the end-to-end tests and the measuring
# scripts: started on a loopback port, stopped by its pid, and looked at in chromium.
source "${BASH_SOURCE[0]%/*}/club.bash"
source "${BASH_SOURCE[0]%/*}/browser.bash"

# board_club_init BINARY: a club of its own for the board: the stations' tmux server, the
# browser's tooling (or a skip), a nats-server on a free loopback port (CLUB_URL), the
# club feed (CLUB_FEED), and at the end the browser, the board and the servers stopped.
board_club_init() {
  club_init "$1"
  browser_init "$(dirname "$CLUB_BINARY")"
  trap 'browser_stop; board_stop; nats_stop_all; e2e_cleanup' EXIT
  local port
  port=$(nats_free_port)
  nats_start club "$port"
  CLUB_URL="nats://127.0.0.1:$port"
  CLUB_FEED=${QX0Z_CLUB_FEED:-$(dirname "$CLUB_BINARY")/tests/qx0z_club_feed}
}

# board_start URL PORT: the board of the club at URL on 127.0.0.1:PORT; returns once it
# answers, with BOARD_URL set to its page.
board_start() {
  local url=$1 port=$2 deadline
  "$CLUB_BINARY" "--club=$url" "--board=127.0.0.1:$port" >>"$E2E_DIR/board.out" 2>>"$E2E_DIR/board.err" &
  echo $! >"$E2E_DIR/board.pid"
  disown
  deadline=$((${EPOCHREALTIME%.*} + 10))
  # In a shell of its own: a refused connection ends the shell that tried it.
  until timeout 2 bash -c 'exec 3<>"/dev/tcp/127.0.0.1/$0"' "$port" 2>/dev/null; do
    kill -0 "$(cat "$E2E_DIR/board.pid")" 2>/dev/null || { cat "$E2E_DIR/board.err" >&2; e2e_fail "the board ended"; }
    ((${EPOCHREALTIME%.*} < deadline)) || e2e_fail "the board did not answer on port $port"
    sleep 0.05
  done
  export BOARD_URL="http://127.0.0.1:$port/"
}

board_pid() { cat "$E2E_DIR/board.pid"; }

# board_stop: SIGTERM, and waits until it has gone.
board_stop() { e2e_stop_pidfile "$E2E_DIR/board.pid"; }
