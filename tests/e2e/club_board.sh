#!/usr/bin/env bash
# The club's board in a real browser: headless chromium shows W1AW, logged at station A in
# tmux, on A's line with its band/mode within 2 s, and the club total 1; station
# parameters with markup characters in them show as text; no request changes anything;
# the page says it lost the board while the board is down and comes back by itself once
# the board is started again; and the board wrote nothing to the stream.
set -euo pipefail
source "$(dirname "$0")/lib/board.bash"
board_club_init "${1:?usage: club_board.sh QX0Z_BINARY}"
url=$CLUB_URL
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

# Two more stations share parameters whose own calls are markup: the warning that the own
# calls differ shows them as they are, and so does the club's call at the top (the
# latest of three, each held by one station).
printf '%s\n' "PAR M1 <b>&\"'" "PAR M2 </ul><i>" | "$CLUB_FEED" "$url"
browser_step text "#warnings li" "OWN CALL DIFFERS: (NONE) AT A; <b>&\"' AT M1; </ul><i> AT M2"
browser_step text "#call" "</ul><i>"
browser_step no-markup b i
browser_step requests

board_stop
browser_step lost
board_start "$url" "$board_port"
browser_step back
browser_step station A "40m SSB" 1 1 "$(( ${EPOCHREALTIME/./} / 1000 ))" 20000

# The board wrote nothing, though the open server would have let it: the stream holds A's
# parameters, W1AW and the two stations' parameters, no more.
"$CLUB_BINARY" --club="$url" --club-stream >"$E2E_DIR/stream" 2>&1 || e2e_fail "--club-stream: $(cat "$E2E_DIR/stream")"
grep -qF "with 4 messages" "$E2E_DIR/stream" || e2e_fail "the stream: $(cat "$E2E_DIR/stream")"
echo "PASS"
