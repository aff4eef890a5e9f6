#!/usr/bin/env bash
# The club panel in an 80 x 24 pane, with a real nats-server: the screen at the pane's left
# edge, the panel to its right with the station and its connection and the club's total.
# Stopping the server shows OFFLINE on the panel within 5 s, with the QSOs waiting counted
# as they are logged; once the server is back they are shared and OFFLINE goes.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
club_init "${1:?usage: club_panel.sh QX0Z_BINARY}"

# panel_at ROW TEXT [SECONDS]: TEXT on the panel's line ROW, from the pane's column 42.
panel_at() { e2e_wait_at A "$1" 42 "$2" "${3:-20}"; }

port=$(nats_free_port)
url="nats://127.0.0.1:$port"
nats_start one "$port"
CLUB_PANE=80x24 club_station A "$url"
# A server that lets in a station without credentials is open to anyone: a warning, on top.
panel_at 1 "SERVER OPEN TO ANYONE ON THE NETWORK"
panel_at 2 "A CONNECTED, 1 SERVER"
e2e_expect_at A 2 1 "╔══════════════════════════════════════╗"
e2e_expect_at A 24 1 " SPACE·clear call         ◄┘·DUPE CHECK"
club_log A K1ABC
panel_at 3 "CLUB: 1 QSO, 5 POINTS"
panel_at 4 "0 OTHER STATIONS HEARD"

nats_stop one
stopped=$EPOCHREALTIME
panel_at 1 "A OFFLINE, 0 QSOs WAITING" 5
echo "OFFLINE on the panel $(((${EPOCHREALTIME/./} - ${stopped/./}) / 1000)) ms after the server stopped"
club_log A W2DEF
panel_at 1 "A OFFLINE, 1 QSO WAITING"
club_log A N3GHI
panel_at 1 "A OFFLINE, 2 QSOs WAITING"
panel_at 2 "CLUB: 3 QSOs, 15 POINTS"

nats_start one "$port"
panel_at 2 "A CONNECTED, 1 SERVER"
echo "PASS"
