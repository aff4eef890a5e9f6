#!/usr/bin/env bash
# The board of a club on today's rules (--rules=current) in a real browser: the grid's
# columns are PH, CW and DG and its rows run to 2 m; K1ABC worked on 6 m DG at station A
# counts there and shows on A's line, W1AW on 20 m PH on B's; a QSO of the classic rules
# on the stream is none of this club's.
set -euo pipefail
source "$(dirname "$0")/lib/board.bash"
board_club_init "${1:?usage: club_board_rules.sh QX0Z_BINARY}"
url=$CLUB_URL

board_start "$url" "$(nats_free_port)" --rules=current
browser_start
printf '%s\n' "RULES current" "PAR A W9XYZ" | "$CLUB_FEED" "$url"  # the stream made, A's parameters on it
browser_step open
sent=$(( ${EPOCHREALTIME/./} / 1000 ))
# Codes of today's rules: three a band from 160 m on, PH CW DG; U is 6 m DG, J 20 m PH.
printf '%s\n' "RULES current" "LOG A 1 U K1ABC 1200 20270102 2A CT" "LOG B 1 J W1AW 1201 20270102 1D ENY" \
  "RULES classic" "LOG C 1 E K9OLD 1202" | "$CLUB_FEED" "$url"
browser_step station A "6m DG" 1 2 "$sent" 20000
browser_step station B "20m PH" 1 2 "$sent" 20000
browser_step text "#grid thead tr" "BandPHCWDG"
browser_step text "#grid tbody tr" "6m001"  # the row's cells end to end: 6m, PH 0, CW 0, DG 1
browser_step text "#grid tbody tr" "2m000"
board_wait_state 'state["total"] == 2 and [s["name"] for s in state["stations"]] == ["A", "B"]'
echo "PASS"
