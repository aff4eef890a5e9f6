#!/usr/bin/env bash
# The club's board on the club's own server: with the organiser's credentials it reads
# the stream (W1AW, logged at station A, is on A's line and counts), and without
# credentials the server lets it read nothing and the page says NOT AUTHORIZED.
set -euo pipefail
source "$(dirname "$0")/lib/board.bash"
club_init "${1:?usage: club_board_server.sh QX0Z_BINARY}"
trap 'board_stop; nats_stop_all; e2e_cleanup' EXIT

club="$E2E_DIR/club"
"$CLUB_BINARY" --club-server="$club" --station-names=A >"$E2E_DIR/written" || e2e_fail "$(cat "$E2E_DIR/written")"
port=$(nats_free_port)
url="nats://127.0.0.1:$port"
nats_start_config one "$port" "$club/qx0z-club.conf"
"$CLUB_BINARY" --club="$url" --club-credentials="$club/organiser.creds" --club-stream >"$E2E_DIR/stream" 2>&1 ||
  e2e_fail "--club-stream: $(cat "$E2E_DIR/stream")"
club_station A "$url" --club-credentials="$club/A.creds"
club_wait_status A "A·1 SRV"
club_log A W1AW

board_start "$url" "$(nats_free_port)" --club-credentials="$club/organiser.creds"
board_wait_state 'state["servers"] == 1 and state["total"] == 1 and
  [(s["name"], s["bandMode"], s["qsos"]) for s in state["stations"]] == [("A", "40m SSB", 1)]'
board_stop

board_start "$url" "$(nats_free_port)"
board_wait_state 'state["servers"] == 0 and state["problem"] == "NOT AUTHORIZED" and state["total"] == 0'
echo "PASS"
