#!/usr/bin/env bash
# Measures the club's stream on a nats-server of its own (loopback, a temporary folder):
# the time a QSO sent at one station takes to reach another station's dupe check (50th
# and 99th percentile), and the time a station starting on a stream of 30,000 QSOs takes
# to have them all: once for the stream client and the index alone, once for the real
# program in tmux, from its start to its status line counting them. The program's about
# screen takes no key for its first seconds; the stream is read meanwhile, so the figure
# that matters is how long after the first key could be typed the count stands.
# Last, two programs in tmux: a QSO logged at one until the other's status line counts it.
# Usage: scripts/measure-club.sh [LATENCY_QSOS] [CATCH_UP_QSOS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
latency_qsos=${1:-500}
catch_up_qsos=${2:-30000}
measure=$here/build/bench/qx0z_club_measure
binary=$here/build/qx0z
[ -x "$measure" ] && [ -x "$binary" ] || { echo "measure-club: build first (scripts/build.sh)" >&2; exit 1; }
source "$here/tests/e2e/lib/club.bash"
club_init "$binary"

port=$(nats_free_port)
nats_start measure "$port"
url="nats://127.0.0.1:$port"
"$measure" "$url" "$latency_qsos" "$catch_up_qsos"

total=$((latency_qsos + catch_up_qsos))
mkdir -p "$E2E_DIR/station"
start=$EPOCHREALTIME
e2e_run station 40 25 tmux-256color bash -c 'cd "$0" && exec "$@"' "$E2E_DIR/station" \
  "$binary" --audio=none "--club=$url" --station=NEW
deadline=$((${start%.*} + 30))
keys_taken="" counted=""
until [ -n "$counted" ]; do
  screen=$(e2e_screen station)
  [ -n "$keys_taken" ] || [[ $screen != *"Strike ANY key"* ]] || keys_taken=$EPOCHREALTIME
  [[ $screen != *"·$total QSO"* ]] || counted=$EPOCHREALTIME
  ((${EPOCHREALTIME%.*} < deadline)) || { e2e_dump station; echo "measure-club: the program did not count $total QSOs" >&2; exit 1; }
  sleep 0.01
done
[ -n "$keys_taken" ] || keys_taken=$counted
python3 - "$start" "$keys_taken" "$counted" "$total" <<'EOF'
import sys
start, keys, counted, total = float(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
print(f"the program, started on {total} QSOs: keys taken after {(keys - start) * 1000:.0f} ms,"
      f" all counted on its status line after {(counted - start) * 1000:.0f} ms"
      f" ({(counted - keys) * 1000:+.0f} ms from the first key it could take)")
EOF

# The whole way, program to program: station A logs a QSO (its Enter sent through tmux),
# station B's status line counts it. Each figure includes a tmux round trip and the 10 ms
# between looks at B's pane, so it errs on the slow side.
club_station LATA "$url"
club_station LATB "$url"
club_wait_status LATB "·$total QSO"
samples=()
for i in $(seq 1 20); do
  call="K1Z$(printf '%s' {A..Z} | cut -c"$i")"
  e2e_keys LATA "$call"
  e2e_wait_for LATA "CALL│$call "
  e2e_keys LATA Enter
  e2e_wait_for LATA "OK TO QSO"
  want="·$((total + i)) QSO"
  sent=$EPOCHREALTIME
  e2e_keys LATA Enter
  deadline=$((${EPOCHREALTIME%.*} + 5))
  until [[ $(e2e_text_at LATB 25 1 40) == *"$want"* ]]; do
    ((${EPOCHREALTIME%.*} < deadline)) || { e2e_dump LATB; echo "measure-club: B did not count QSO $i" >&2; exit 1; }
    sleep 0.01
  done
  samples+=("$sent $EPOCHREALTIME")
  e2e_wait_for LATA "R E A D Y"
done
printf '%s\n' "${samples[@]}" | python3 -c '
import sys
ms = sorted((float(b) - float(a)) * 1000 for a, b in (line.split() for line in sys.stdin))
print(f"program to program over {len(ms)} QSOs: p50 {ms[len(ms) // 2]:.0f} ms, max {ms[-1]:.0f} ms")'
