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

# board_start URL PORT [ARGS...]: the board of the club at URL on 127.0.0.1:PORT; returns
# once it answers, with BOARD_URL set to its page.
board_start() {
  local url=$1 port=$2 deadline
  shift 2
  "$CLUB_BINARY" "--club=$url" "--board=127.0.0.1:$port" "$@" >>"$E2E_DIR/board.out" 2>>"$E2E_DIR/board.err" &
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

# board_wait_state CONDITION [SECONDS]: until a state of the board's event stream makes the
# Python expression CONDITION (over `state`, the state's JSON) true.
board_wait_state() {
  python3 - "$BOARD_URL" "$1" "${2:-20}" <<'PY' || e2e_fail "the board's state never met: $1"
import json, socket, sys, time, urllib.parse
url, condition, limit = urllib.parse.urlparse(sys.argv[1]), sys.argv[2], float(sys.argv[3])
deadline, last, buffer = time.time() + limit, None, b""
with socket.create_connection((url.hostname, url.port), timeout=limit) as s:
    s.sendall(b"GET /events HTTP/1.1\r\nHost: board\r\n\r\n")
    while time.time() < deadline:
        s.settimeout(max(0.1, deadline - time.time()))
        try:
            chunk = s.recv(1 << 16)
        except socket.timeout:
            break
        if not chunk:
            break
        buffer += chunk
        *lines, buffer = buffer.split(b"\n")
        for line in lines:
            if line.startswith(b"data: "):
                last = line[6:].strip().decode()
                if eval("(" + condition + ")", {}, {"state": json.loads(last)}):
                    sys.exit(0)
print(f"the last state: {last}", file=sys.stderr)
sys.exit(1)
PY
}
