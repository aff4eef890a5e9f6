#!/usr/bin/env bash
# Measures the club's presence on a nats-server of its own (loopback, a temporary folder),
# with the real program in tmux:
#  - what presence costs the servers: the records two idle stations put over SECONDS
#    (default 60), from the server's own count of the bucket's messages;
#  - how soon a station is seen alive: from the start of B's program until A's panel
#    lists it (20 runs);
#  - the program idle with --club on the LOG screen, another station present
#    (scripts/measure-idle.sh).
# Usage: scripts/measure-presence.sh [SECONDS] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
runs=${2:-20}
binary=$here/build/qx0z
[ -x "$binary" ] || { echo "measure-presence: build first (scripts/build.sh)" >&2; exit 1; }
source "$here/tests/e2e/lib/club.bash"
club_init "$binary"

port=$(nats_free_port)
monitor=$(nats_free_port)
nats_start measure "$port" -m "$monitor"
url="nats://127.0.0.1:$port"

# The bucket's last sequence: one more for every record put.
bucket_puts() {
  python3 -c '
import json, sys, urllib.request
info = json.load(urllib.request.urlopen("http://127.0.0.1:%s/jsz?streams=true" % sys.argv[1], timeout=5))
for account in info.get("account_details", []):
    for stream in account.get("stream_detail", []):
        if stream["name"] == "KV_QX0Z_PRESENCE":
            print(stream["state"]["last_seq"])
            sys.exit(0)
print(0)' "$monitor"
}

CLUB_PANE=80x24 club_station A "$url"
CLUB_PANE=80x24 club_station B "$url"
e2e_wait_for A "B     40 SSB"
sleep 2
before=$(bucket_puts)
sleep "$seconds"
after=$(bucket_puts)
python3 -c '
import sys
puts, seconds = int(sys.argv[1]), float(sys.argv[2])
print("presence: %d records put by 2 idle stations in %.0f s: %.2f per station per 15 s" % (puts, seconds, puts / 2 / seconds * 15))' \
  "$((after - before))" "$seconds"

# B started again and again in a folder of its own, under a new name each time.
times=()
for ((i = 0; i < runs; i++)); do
  name="S$i"
  folder=$(club_folder "$name")
  start=$EPOCHREALTIME
  e2e_run "$name" 80 24 tmux-256color bash -c 'cd "$0" && exec "$@"' "$folder" \
    "$binary" --audio=none "--club=$url" "--station=$name"
  until e2e_screen A | grep -qE "^.{41}$name +40 SSB"; do sleep 0.01; done
  times+=($(((${EPOCHREALTIME/./} - ${start/./}) / 1000)))
  kill "$(e2e_pid "$name")"
done
printf '%s\n' "${times[@]}" | sort -n | python3 -c '
import sys
t = [int(x) for x in sys.stdin]
print("seen alive: from the program started to the other station listing it, median %d ms, max %d ms (%d runs)" % (t[len(t) // 2], t[-1], len(t)))'

echo "== idle with --club, another station present"
bash "$here/scripts/measure-idle.sh" --screens=log --settle=20 "$binary" "$seconds" --audio=none "--club=$url" \
  --station=IDLE | grep "^idle"
