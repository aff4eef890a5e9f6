#!/usr/bin/env bash
# The club's board in a real browser follows the stations' presence: station A, started in
# tmux, is on the air on the page with its band/mode from its presence; killed with
# SIGKILL, it shows as GONE once its presence has expired, its QSO still counted.
set -euo pipefail
source "$(dirname "$0")/lib/board.bash"
board_club_init "${1:?usage: club_board_gone.sh QX0Z_BINARY}"
url=$CLUB_URL
club_station A "$url"
club_band_mode A Right
club_log A W1AW

board_port=$(nats_free_port)
board_start "$url" "$board_port"
browser_start
browser_step open
browser_step station A "20m SSB" 1 1 "$(( ${EPOCHREALTIME/./} / 1000 ))" 20000
browser_step text "#stations td" "on the air"

kill -9 "$(e2e_pid A)"
killed=$EPOCHREALTIME
# The record lives a minute after A last put it, at most 15 s before it was killed.
sleep 40
for attempt in 1 2; do
  browser_step text "#stations td" "GONE" 2>/dev/null && break
  [ "$attempt" = 1 ] || e2e_fail "A did not show as gone within $(((${EPOCHREALTIME/./} - ${killed/./}) / 1000000)) s"
done
echo "A gone on the board $(((${EPOCHREALTIME/./} - ${killed/./}) / 1000)) ms after it was killed"
browser_step station A "20m SSB" 1 1 "$(( ${EPOCHREALTIME/./} / 1000 ))" 20000
echo "PASS"
