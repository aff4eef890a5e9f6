#!/usr/bin/env bash
# Measures the real binary in tmux: how long the about screen's title takes to slide in,
# and the CPU the program uses while the MAIN MENU waits for a key, as a percentage of
# one core over SECONDS (default 10). Options for the program follow (default
# --audio=none).
# Usage: scripts/measure-idle.sh [QX0Z_BINARY] [SECONDS] [OPTION...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$here/build/qx0z}
seconds=${2:-10}
shift $(($# < 2 ? $# : 2))
options=("$@")
[ ${#options[@]} -gt 0 ] || options=(--audio=none)
source "$here/tests/e2e/lib/tmux.bash"
e2e_init

# utime + stime in clock ticks, and the scheduler's nanoseconds on the CPU.
cpu_ticks() {
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }  # the fields after the command name
  read -r -a f <<<"$stat"
  echo $((f[11] + f[12]))  # fields 14 and 15 of the whole line
}
cpu_ns() { read -r ns _ <"/proc/$1/schedstat" && echo "$ns"; }

e2e_run idle 40 25 tmux-256color "$binary" "${options[@]}"
e2e_wait_for idle "To HAM it may concern" 20
slide_start=$EPOCHREALTIME
e2e_wait_for idle "Strike ANY key" 20
slide_end=$EPOCHREALTIME
e2e_keys idle x
e2e_wait_for idle "MAIN MENU"
pid=$(e2e_pid idle)

ticks0=$(cpu_ticks "$pid")
ns0=$(cpu_ns "$pid" 2>/dev/null || echo "")
wall0=$EPOCHREALTIME
sleep "$seconds"
ticks1=$(cpu_ticks "$pid")
ns1=$(cpu_ns "$pid" 2>/dev/null || echo "")
wall1=$EPOCHREALTIME

hz=$(getconf CLK_TCK)
awk -v a="$slide_start" -v b="$slide_end" 'BEGIN { printf "about screen: %.2f s from the notice to \"Strike ANY key\" (polled every 0.05 s)\n", b - a }'
awk -v t=$((ticks1 - ticks0)) -v hz="$hz" -v w0="$wall0" -v w1="$wall1" \
  'BEGIN { printf "idle at MAIN MENU: %.2f %% of one core over %.1f s (utime+stime, %d ticks)\n", 100 * t / hz / (w1 - w0), w1 - w0, t }'
if [ -n "$ns0" ] && [ -n "$ns1" ]; then
  awk -v n=$((ns1 - ns0)) -v w0="$wall0" -v w1="$wall1" \
    'BEGIN { printf "idle at MAIN MENU: %.3f %% of one core (scheduler time, %.1f ms)\n", 100 * n / 1e9 / (w1 - w0), n / 1e6 }'
fi
