#!/usr/bin/env bash
# The club's board in a real browser: headless chromium shows W1AW, logged at station A in
# tmux, on A's line with its band/mode within 2 s, and the club total 1; station
# parameters with markup characters in them show as text; no request changes anything;
# the page says it lost the board while the board is down and comes back by itself once
# the board is started again.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
source "$(dirname "$0")/lib/browser.bash"
source "$(dirname "$0")/lib/board.bash"
club_init "${1:?usage: club_board.sh QX0Z_BINARY}"
feed=${QX0Z_CLUB_FEED:-$(dirname "$CLUB_BINARY")/tests/qx0z_club_feed}
browser_init "$(dirname "$CLUB_BINARY")"
trap 'browser_stop; board_stop; nats_stop_all; e2e_cleanup' EXIT

port=$(nats_free_port)
nats_start one "$port"
url="nats://127.0.0.1:$port"
club_station A "$url"
club_wait_status A "A·1 SRV"

board_port=$(nats_free_port)
board_start "$url" "$board_port"
browser_start
browser_step open
browser_step text "#stations td" "A"

[ "$(club_check A W1AW)" = NEW ] || { e2e_dump A; e2e_fail "A: W1AW is a dupe"; }
sent=$(( ${EPOCHREALTIME/./} / 1000 ))
e2e_keys A Enter
browser_step station A "40m SSB" 1 1 "$sent" 2000
browser_step text "#newest td" "W1AW"

# Two stations that share parameters whose own calls are markup; the club's own call
# (A's, which is empty) differs from both, and the warning names them as they are.
printf '%s\n' "PAR M1 <b>&\"'" "PAR M2 </ul><i>" | "$feed" "$url"
browser_step text "#warnings li" "OWN CALL DIFFERS: (NONE) AT A; <b>&\"' AT M1; </ul><i> AT M2"
browser_step no-markup b i
browser_step requests

board_stop
browser_step lost
board_start "$url" "$board_port"
browser_step back
browser_step station A "40m SSB" 1 1 "$(( ${EPOCHREALTIME/./} / 1000 ))" 20000
echo "PASS"
