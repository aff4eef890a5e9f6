# Shared helpers of the end-to-end tests with a radio: Hamlib's dummy radio (model 1)
# behind rigctld on a free loopback port, tuned with rigctl, stopped by its pid when the
# test ends. Sourced after tmux.bash and e2e_init.

# rig_init: skip (status 77) without rigctld, rigctl or python3; rigctld started on `port`.
rig_init() {
  local tool
  for tool in rigctld rigctl python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/bootstrap.sh installs it)"; exit 77; }
  done
  rigctld_pid=""
  # Another program may take the free port before rigctld does: then another one.
  for _ in 1 2 3 4 5; do
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    start_rigctld && break
  done
  [ -n "$rigctld_pid" ] || e2e_fail "rigctld did not start: $(cat "$E2E_DIR/rigctld.log")"
}

radio() { rigctl -m 2 -r "127.0.0.1:$port" "$@" >/dev/null; }

# start_rigctld: the dummy radio on $port, once it answers.
start_rigctld() {
  rigctld -m 1 -T 127.0.0.1 -t "$port" >>"$E2E_DIR/rigctld.log" 2>&1 &
  rigctld_pid=$!
  local deadline=$((${EPOCHREALTIME%.*} + 10))
  until radio f 2>/dev/null; do
    kill -0 "$rigctld_pid" 2>/dev/null || { rigctld_pid=""; return 1; }
    ((${EPOCHREALTIME%.*} < deadline)) || e2e_fail "rigctld on port $port did not answer within 10 s"
    sleep 0.05
  done
}

stop_rigctld() {
  [ -n "$rigctld_pid" ] || return 0
  kill "$rigctld_pid" 2>/dev/null || true
  wait "$rigctld_pid" 2>/dev/null || true
  rigctld_pid=""
}
