# The club's board (--board) in the background for the end-to-end tests and the measuring
# scripts: started on a loopback port, stopped by its pid. Sourced after club.bash.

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
board_stop() {
  local file="$E2E_DIR/board.pid" pid
  [ -f "$file" ] || return 0
  pid=$(cat "$file")
  rm -f "$file"
  kill "$pid" 2>/dev/null || true
  local deadline=$((${EPOCHREALTIME%.*} + 10))
  while kill -0 "$pid" 2>/dev/null && ((${EPOCHREALTIME%.*} < deadline)); do sleep 0.05; done
  kill -9 "$pid" 2>/dev/null || true
}
