#!/usr/bin/env bash
# A station pointed at a nats-server started without JetStream: it says so on standard
# error before the screen, with what to do (nats-server -js), shows NO JETSTREAM on its
# status line, logs all the same, and then rests: over 10 s it sends the server fewer
# than 5 messages a second and uses under 1 % of a core.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
club_init "${1:?usage: club_no_jetstream.sh QX0Z_BINARY}"

port=$(nats_free_port)
monitor=$(nats_free_port)
nats_start_without_jetstream plain "$port" -m "$monitor"
url="nats://127.0.0.1:$port"

folder="$E2E_DIR/station-A"
mkdir -p "$folder"
e2e_run A 40 25 tmux-256color bash -c 'cd "$0" && exec "$@" 2>"$0/stderr.txt"' "$folder" \
  "$CLUB_BINARY" --audio=none "--club=$url" --station=A
e2e_wait_for A "Strike ANY key" 20
grep -q "the club's server runs without JetStream.*(nats-server -js)" "$folder/stderr.txt" ||
  e2e_fail "nothing on standard error says the server wants JetStream: $(cat "$folder/stderr.txt")"
[ "$(wc -l <"$folder/stderr.txt")" -eq 1 ] || e2e_fail "more than one line on standard error: $(cat "$folder/stderr.txt")"
club_press_until A x "MAIN MENU"
club_press_until A 3 "R E A D Y"
club_wait_status A "A·NO JETSTREAM·0 STN" 20
club_log A W1AW
club_wait_status A "A·NOT STORED 1·NO JETSTREAM" 20

# cpu_ns PID: the scheduler's nanoseconds on the CPU of all the process's threads.
cpu_ns() {
  local task ns total=0 _
  for task in /proc/"$1"/task/*; do
    read -r ns _ <"$task/schedstat" 2>/dev/null || continue
    total=$((total + ns))
  done
  echo "$total"
}
pid=$(e2e_pid A)
messages0=$(nats_messages_in "$monitor")
cpu0=$(cpu_ns "$pid")
wall0=$EPOCHREALTIME
sleep 10
messages1=$(nats_messages_in "$monitor")
cpu1=$(cpu_ns "$pid")
wall1=$EPOCHREALTIME
awk -v m=$((messages1 - messages0)) -v c=$((cpu1 - cpu0)) -v w0="$wall0" -v w1="$wall1" 'BEGIN {
  rate = m / (w1 - w0); cpu = 100 * c / 1e9 / (w1 - w0)
  printf "without JetStream: %.2f messages a second to the server, %.3f %% of a core\n", rate, cpu
  exit !(rate < 5 && cpu < 1) }' || e2e_fail "the station presses a server without JetStream"
echo "PASS: club_no_jetstream"
