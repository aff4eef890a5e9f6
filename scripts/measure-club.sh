#!/usr/bin/env bash
# Measures the club on nats-servers of its own (loopback, temporary folders):
#  - the stream client alone: a QSO sent at one station until another's worked index has
#    it (50th and 99th percentile), and a station starting on a stream of CATCH_UP_QSOS
#    until all of them are in its index (bench/club_measure.cpp);
#  - the real program on pseudo-terminals (scripts/measure-club-pty.py): started in a new
#    folder on that stream, to its first screen and until it counts them all, with its
#    memory beside a station's on an empty stream; a QSO logged at one program until the
#    other's screen shows it; Enter to READY with --club and without; a full log loaded
#    at a club station;
#  - the program idle with --club, on the MAIN MENU and the LOG screen (scripts/measure-idle.sh).
# Usage: scripts/measure-club.sh [LATENCY_QSOS] [CATCH_UP_QSOS] [PROGRAM_SAMPLES]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
latency_qsos=${1:-500}
catch_up_qsos=${2:-30000}
samples=${3:-200}
measure=$here/build/bench/qx0z_club_measure
binary=$here/build/qx0z
[ -x "$measure" ] && [ -x "$binary" ] || { echo "measure-club: build first (scripts/build.sh)" >&2; exit 1; }
source "$here/tests/e2e/lib/club.bash"
club_init "$binary"

port=$(nats_free_port)
nats_start measure "$port"
url="nats://127.0.0.1:$port"
empty_port=$(nats_free_port)
nats_start empty "$empty_port"

echo "== the stream client alone"
"$measure" "$url" "$latency_qsos" "$catch_up_qsos"
total=$((latency_qsos + catch_up_qsos))

echo "== the program on a pseudo-terminal"
pty="$here/scripts/measure-club-pty.py"
python3 "$pty" "$binary" "$url" start --total "$total" --empty-url "nats://127.0.0.1:$empty_port"
python3 "$pty" "$binary" "$url" latency --samples "$samples"
python3 "$pty" "$binary" "$url" enter --samples "$samples"
python3 "$here/scripts/make-full-log.py" --qsos 9997 "$E2E_DIR/FULL.FDD" >/dev/null
python3 "$pty" "$binary" "nats://127.0.0.1:$empty_port" fullload --full-log "$E2E_DIR/FULL.FDD"

echo "== idle with --club"
bash "$here/scripts/measure-idle.sh" --screens=menu,log --settle=20 "$binary" 20 --audio=none "--club=$url" \
  "--station=I$((RANDOM % 10000))" | grep "^idle"
