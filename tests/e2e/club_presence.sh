#!/usr/bin/env bash
# The club's presence with a real nats-server, two stations in 80 x 24 panes: each lists
# the other on its panel as soon as it starts, alive and on its band/mode, and both warn
# that they share 40 m SSB. A second laptop started as A while A lives is refused with
# status 5 and the line that says how to go on. B killed with SIGKILL shows as gone on A's
# panel once its record has expired, and its QSOs stay in the club's count.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
club_init "${1:?usage: club_presence.sh QX0Z_BINARY}"

port=$(nats_free_port)
url="nats://127.0.0.1:$port"
nats_start one "$port"
CLUB_PANE=80x24 club_station A "$url"
started=$EPOCHREALTIME
CLUB_PANE=80x24 club_station B "$url"
e2e_wait_for A "B     40 SSB"
echo "B on A's panel $(((${EPOCHREALTIME/./} - ${started/./}) / 1000)) ms after A reached its LOG screen"
e2e_wait_for B "A     40 SSB"
e2e_wait_for A "40 SSB ALSO AT B"
e2e_wait_for B "40 SSB ALSO AT A"
club_log B K1ABC
e2e_wait_for A "CLUB: 1 QSO, 5 POINTS"

# Another laptop as A, while A lives: refused, and nothing started.
mkdir -p "$E2E_DIR/spare"
e2e_run spare 200 25 tmux-256color bash -c 'cd "$0" && exec "$@"' "$E2E_DIR/spare" \
  "$CLUB_BINARY" --audio=none "--club=$url" --station=A
e2e_wait_for spare "qx0z: not started: station A is in use on another laptop (heard "
e2e_wait_for spare "s ago); start with --takeover to go on as A here"
[ "$(e2e_status spare)" = 5 ] || e2e_fail "a live name: exit status $(e2e_status spare)"

kill -9 "$(e2e_pid B)"
killed=$EPOCHREALTIME
e2e_wait_for A "B     40 SSB" 
e2e_wait_for A "GONE" 80
echo "B gone on A's panel $(((${EPOCHREALTIME/./} - ${killed/./}) / 1000)) ms after it was killed"
e2e_wait_for A "CLUB: 1 QSO, 5 POINTS"
echo "PASS"
