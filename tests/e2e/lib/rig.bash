# Shared helpers of the radio's end-to-end tests: Hamlib's dummy radio behind rigctld on a
# free loopback port, tuned with rigctl, stopped by its pid when the test ends. Sourced
# after tmux.bash (and nats.bash, when the test runs a club too).

# rig_init: skip (status 77) when the tools are missing; the radio and the servers the test
# started are stopped at its end, before the tmux helpers clean up.
rig_init() {
  local tool
  for tool in rigctld rigctl python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/bootstrap.sh installs it)"; exit 77; }
  done
  rigctld_pid=""
  trap 'rig_stop; if declare -F nats_stop_all >/dev/null; then nats_stop_all; fi; e2e_cleanup' EXIT
}

rig_free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# radio RIGCTL-ARGS...: a command to the radio on $port ("F 14025000 M CW 500").
radio() { rigctl -m 2 -r "127.0.0.1:$port" "$@" >/dev/null; }

# rig_start_on_port: the dummy radio on $port, once it answers; status 1 when rigctld
# could not take the port.
rig_start_on_port() {
  rigctld -m 1 -T 127.0.0.1 -t "$port" >>"$E2E_DIR/rigctld.log" 2>&1 &
  rigctld_pid=$!
  local deadline=$((${EPOCHREALTIME%.*} + 10))
  until radio f 2>/dev/null; do
    kill -0 "$rigctld_pid" 2>/dev/null || { rigctld_pid=""; return 1; }
    ((${EPOCHREALTIME%.*} < deadline)) || e2e_fail "rigctld on port $port did not answer within 10 s"
    sleep 0.05
  done
}

# rig_start: the dummy radio on a free port, $port. Another program may take the free
# port before rigctld does: then another one.
rig_start() {
  local _
  for _ in 1 2 3 4 5; do
    port=$(rig_free_port)
    rig_start_on_port && return 0
  done
  e2e_fail "rigctld did not start: $(cat "$E2E_DIR/rigctld.log")"
}

rig_stop() {
  [ -n "${rigctld_pid:-}" ] || return 0
  kill "$rigctld_pid" 2>/dev/null || true
  wait "$rigctld_pid" 2>/dev/null || true
  rigctld_pid=""
}
