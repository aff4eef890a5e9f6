# Shared helpers of the club's end-to-end tests: nats-server processes with JetStream on
# free loopback ports, each with its store in the test's folder, stopped by their pid when
# the test ends, whether it passed or not. Sourced after tmux.bash and e2e_init.

# Skip (status 77) when nats-server is missing; stop every server the test started at
# the end, before the tmux helpers clean up.
nats_init() {
  if ! command -v nats-server >/dev/null 2>&1; then
    echo "SKIP: nats-server is not installed (scripts/bootstrap.sh installs it)"
    exit 77
  fi
  trap 'nats_stop_all; e2e_cleanup' EXIT
}

# A port on 127.0.0.1 that nothing is bound to now, below the kernel's range of ephemeral
# ports: a port handed out by bind(0) can be taken again by any outgoing connection (the
# stations' own) before a server that starts later binds it.
nats_free_port() {
  python3 -c '
import random, socket
low = int(open("/proc/sys/net/ipv4/ip_local_port_range").read().split()[0])
for _ in range(1000):
    port = random.randrange(20000, low)
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", port))
    except OSError:
        continue
    finally:
        s.close()
    print(port)
    break
'
}

# nats_start NAME PORT [ARGS...]: a server named NAME on PORT with JetStream, its store in
# the test's folder; returns once it answers.
nats_start() {
  local name=$1 port=$2
  shift 2
  mkdir -p "$E2E_DIR/nats-$name"
  nats_launch "$name" "$port" -js -sd "$E2E_DIR/nats-$name" "$@"
}

# nats_start_config NAME PORT CONFIG: a server named NAME on PORT, set up as the configuration
# file CONFIG says (its store where CONFIG puts it); returns once it answers.
nats_start_config() { nats_launch "$1" "$2" -c "$3"; }

nats_launch() {
  local name=$1 port=$2
  shift 2
  nats-server -a 127.0.0.1 -p "$port" -n "$name" "$@" >>"$E2E_DIR/nats-$name.log" 2>&1 &
  echo $! >"$E2E_DIR/nats-$name.pid"
  disown  # a server killed on purpose is no news for the test's output
  nats_wait_answer "$port" || { cat "$E2E_DIR/nats-$name.log" >&2; e2e_fail "nats-server $name did not answer on $port"; }
  # What answered must be this server, not another test's that holds the port.
  kill -0 "$(cat "$E2E_DIR/nats-$name.pid")" 2>/dev/null ||
    { cat "$E2E_DIR/nats-$name.log" >&2; e2e_fail "nats-server $name could not take port $port"; }
}

# nats_wait_answer PORT [SECONDS]: until a server on PORT sends its INFO line.
nats_wait_answer() {
  local port=$1 limit=${2:-10} line
  local deadline=$((${EPOCHREALTIME%.*} + limit))
  while ((${EPOCHREALTIME%.*} < deadline)); do
    # In a shell of its own: a refused connection ends the shell that tried it.
    line=$(timeout 2 bash -c 'exec 3<>"/dev/tcp/127.0.0.1/$0" && head -c 4 <&3' "$port" 2>/dev/null) || true
    [ "$line" = INFO ] && return 0
    sleep 0.05
  done
  return 1
}

# nats_stop NAME: stops that server and waits until it has gone.
nats_stop() { e2e_stop_pidfile "$E2E_DIR/nats-$1.pid"; }

# nats_kill NAME: ends that server at once, as a crash would.
nats_kill() {
  local file="$E2E_DIR/nats-$1.pid"
  [ -f "$file" ] || return 0
  kill -9 "$(cat "$file")" 2>/dev/null || true
  rm -f "$file"
}

nats_stop_all() {
  local file
  for file in "$E2E_DIR"/nats-*.pid; do
    [ -f "$file" ] || continue
    local name=${file##*/nats-}
    nats_stop "${name%.pid}"
  done
}
