#!/usr/bin/env bash
# Measures the club's board on a nats-server of its own (loopback, a temporary folder): a
# stream of 30,000 club QSOs, the board reading it, and 50 event-stream clients (one small
# Python process) listening while 10 QSOs a second arrive for a minute. It prints the
# board's CPU (all its threads, from /proc) while the QSOs arrive and while nothing does,
# its resident memory (now and at its peak), the time from a QSO handed to the stream until
# the clients see it, and the first paint of the page in headless chromium (the median of
# five fresh pages, through the browser tests' tooling).
# Usage: scripts/measure-board.sh [QSOS] [CLIENTS] [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
qsos=${1:-30000}
clients=${2:-50}
seconds=${3:-60}
binary=$here/build/qx0z
[ -x "$binary" ] || { echo "measure-board: build first (scripts/build.sh)" >&2; exit 1; }
source "$here/tests/e2e/lib/board.bash"
board_club_init "$binary"
url=$CLUB_URL
# Ten stations, each call once: every QSO counts in the club's total.
python3 - "$qsos" <<'EOF' | "$CLUB_FEED" "$url"
import sys
qsos = int(sys.argv[1])
stations = [f"S{i}" for i in range(10)]
print("\n".join(f"PAR {s} W1XYZ" for s in stations))
for i in range(qsos):
    print(f"LOG {stations[i % 10]} {i + 1} {'ABCDEFGHIJKLMNOP'[i % 16]} K{i // 26 // 26:03d}{chr(65 + i // 26 % 26)}{chr(65 + i % 26)} {i // 60 % 24:02d}{i % 60:02d}")
EOF

board_port=$(nats_free_port)
board_start "$url" "$board_port"
pid=$(board_pid)

python3 - "$board_port" "$clients" "$seconds" "$qsos" "$CLUB_FEED" "$url" "$pid" <<'EOF'
import json, os, selectors, socket, statistics, subprocess, sys, threading, time

port, clients, seconds, qsos = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
feed, url, pid = sys.argv[5], sys.argv[6], int(sys.argv[7])
tick = os.sysconf("SC_CLK_TCK")

def cpu_seconds():
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick

def memory():
    status = dict(line.split(":", 1) for line in open(f"/proc/{pid}/status"))
    return int(status["VmRSS"].split()[0]) / 1024, int(status["VmHWM"].split()[0]) / 1024

# The clients: one selector over every event stream; each state's newest QSO, when it is
# one the feeder sent, gives the time from sending to seeing.
sent, seen, states = {}, [], [0]
total = [0]
selector = selectors.DefaultSelector()
for _ in range(clients):
    s = socket.create_connection(("127.0.0.1", port))
    s.sendall(b"GET /events HTTP/1.1\r\nHost: board\r\n\r\n")
    s.setblocking(False)
    selector.register(s, selectors.EVENT_READ, {"buffer": b"", "first": True})
stop = threading.Event()

def listen():
    while not stop.is_set():
        for key, _ in selector.select(0.2):
            data = key.data
            chunk = key.fileobj.recv(1 << 16)
            if not chunk:
                selector.unregister(key.fileobj)
                continue
            data["buffer"] += chunk
            while b"\n\n" in data["buffer"]:
                event, data["buffer"] = data["buffer"].split(b"\n\n", 1)
                at = event.find(b"data: ")
                if at < 0:
                    continue
                end = event.find(b"\r\n", at)
                state = json.loads(event[at + 6:end if end >= 0 else len(event)])
                states[0] += 1
                total[0] = state["total"]
                now = time.time()
                for q in state["newest"]:
                    if q["call"] in sent and q["call"] not in data:
                        data[q["call"]] = True
                        seen.append(now - sent[q["call"]])

threading.Thread(target=listen, daemon=True).start()
deadline = time.time() + 60
while total[0] < qsos:
    if time.time() > deadline:
        sys.exit(f"measure-board: the board shows {total[0]} of {qsos} QSOs")
    time.sleep(0.1)
print(f"board: {qsos} club QSOs read, {clients} event-stream clients connected")

feeder = subprocess.Popen([feed, url], stdin=subprocess.PIPE, text=True)
feeder.stdin.write("PAR LIVE W1XYZ\n")
cpu0, wall0, states0 = cpu_seconds(), time.time(), states[0]
for i in range(seconds * 10):
    call = f"N{i // 676 % 10}{chr(65 + i // 26 % 26)}{chr(65 + i % 26)}Z"
    sent[call] = time.time()
    feeder.stdin.write(f"LOG LIVE {i + 1} E {call} 1200\n")
    feeder.stdin.flush()
    time.sleep(max(0, wall0 + (i + 1) / 10 - time.time()))
cpu1, wall1, states1 = cpu_seconds(), time.time(), states[0]
feeder.stdin.close()
feeder.wait()
time.sleep(1)
rss, peak = memory()
busy = (cpu1 - cpu0) / (wall1 - wall0) * 100
print(f"board CPU while 10 QSOs a second arrive: {busy:.2f} % of one core over {wall1 - wall0:.0f} s"
      f" ({(states1 - states0) / clients / (wall1 - wall0):.1f} states a second to each client)")
cpu2, wall2 = cpu_seconds(), time.time()
time.sleep(20)
idle = (cpu_seconds() - cpu2) / (time.time() - wall2) * 100
print(f"board CPU with nothing arriving: {idle:.3f} % of one core over 20 s")
print(f"board resident memory: {rss:.1f} MB now, {peak:.1f} MB at its peak")
per_client = len(seen) / clients
seen.sort()
print(f"QSO handed to the stream until an event-stream client sees it: p50 {seen[len(seen) // 2] * 1000:.0f} ms,"
      f" p99 {seen[int(len(seen) * 0.99)] * 1000:.0f} ms, max {seen[-1] * 1000:.0f} ms"
      f" ({per_client:.0f} of {seconds * 10} QSOs seen by each client)")
stop.set()
EOF

browser_start
paints=()
for _ in 1 2 3 4 5; do paints+=("$(browser_step first-paint)"); done
printf '%s\n' "${paints[@]}" | python3 -c '
import json, statistics, sys
runs = [json.loads(line) for line in sys.stdin]
paint = statistics.median(r["firstContentfulPaintMs"] for r in runs)
state = statistics.median(r["firstStateMs"] for r in runs)
print(f"first paint of the page in headless chromium: {paint:.0f} ms (median of {len(runs)});"
      f" the first state drawn in it after {state:.0f} ms")'
