#!/usr/bin/env bash
# Makes docs/board.png, the README's picture of the club's board: a nats-server of its own
# (loopback, a temporary folder), five stations' QSOs put on its stream, the board, and
# headless chromium through the same tooling as the browser tests.
# Usage: scripts/board-screenshot.sh [OUTPUT.png] [WIDTH] [HEIGHT]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
output=${1:-$here/docs/board.png}
width=${2:-1280}
height=${3:-800}
binary=$here/build/qx0z
feed=$here/build/tests/qx0z_club_feed
[ -x "$binary" ] && [ -x "$feed" ] || { echo "board-screenshot: build first (scripts/build.sh)" >&2; exit 1; }
source "$here/tests/e2e/lib/club.bash"
source "$here/tests/e2e/lib/browser.bash"
source "$here/tests/e2e/lib/board.bash"
club_init "$binary"
browser_init "$here/build"
trap 'browser_stop; board_stop; nats_stop_all; e2e_cleanup' EXIT

port=$(nats_free_port)
nats_start shot "$port"
url="nats://127.0.0.1:$port"
python3 - <<'PY' | "$feed" "$url"
import random
random.seed(24)
stations = {"CW1": "BDF", "CW2": "DFH", "SSB1": "EGC", "SSB2": "GI", "GOTA": "E"}
print("\n".join(f"PAR {name} W1XYZ" for name in stations))
prefixes = ["W1", "K2", "N3", "W4", "K5", "N6", "W7", "K8", "N9", "W0", "VE3", "KB1", "WA2", "KC4"]
serial, minute = 1, 0
for i in range(240):
    name = random.choice(list(stations))
    code = random.choice(stations[name])
    call = random.choice(prefixes) + "".join(random.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ") for _ in range(3))
    minute += random.choice([0, 1, 1, 2])
    print(f"LOG {name} {serial} {code} {call} {18 + minute // 60 % 24:02d}{minute % 60:02d}")
    serial += 1
# The last two of the phone stations on 20 m SSB: the board warns.
hhmm = f"{18 + minute // 60 % 24:02d}{minute % 60:02d}"
print(f"LOG SSB1 {serial} G W1AW {hhmm}")
print(f"LOG SSB2 {serial + 1} G K9XYZ {hhmm}")
PY
board_start "$url" "$(nats_free_port)"
browser_start
browser_step open
browser_step text "#newest td" "K9XYZ"
browser_step screenshot "$output" "$width" "$height" ${SHOT_VIEW:-}
echo "board-screenshot: $output"
