#!/usr/bin/env bash
# Makes the README's pictures of the club's board, board.png (a 1920 x 1080 projector) and
# board-phone.png (a 390 x 844 phone), in docs/ or FOLDER: a nats-server of its own
# (loopback, a temporary folder), five stations' QSOs put on its stream, the board, and
# headless chromium through the same tooling as the browser tests.
# Usage: scripts/board-screenshot.sh [FOLDER]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-$here/docs}
binary=$here/build/qx0z
[ -x "$binary" ] || { echo "board-screenshot: build first (scripts/build.sh)" >&2; exit 1; }
source "$here/tests/e2e/lib/board.bash"
board_club_init "$binary"
url=$CLUB_URL
python3 - <<'PY' | "$CLUB_FEED" "$url"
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
browser_step screenshot "$folder/board.png" 1920 1080 view
browser_step screenshot "$folder/board-phone.png" 390 844 view
echo "board-screenshot: $folder/board.png, $folder/board-phone.png"
