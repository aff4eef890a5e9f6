#!/usr/bin/env bash
# One club score, with a real nats-server: two stations on 20 m SSB both show ALSO AT the
# other and log a call or two; a third, C, logged W1AW there twice although A had it (a
# cross-station dupe and its own, as laptops cut off from the club do), with its own call
# in its parameters. The live club total and score on row 25 are the club's log's: each
# call once per band/mode. --club-log names C's parameters that differ on standard error.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
club_init "${1:?usage: club_score.sh QX0Z_BINARY}"

port=$(nats_free_port)
url="nats://127.0.0.1:$port"
nats_start one "$port"
club_station A "$url"
club_station B "$url"
for name in A B; do club_band_mode "$name" Right; done
club_wait_status A "ALSO AT B"
club_wait_status B "ALSO AT A"
club_log A W1AW
club_log A K2MNO
club_wait_dupe B W1AW
e2e_expect_at B 17 31 "20 SSB "
club_drop B
club_log B N3GHI
for name in A B; do club_wait_status "$name" "3 QSO·15 PTS"; done

printf 'PAR C W9CCC\nLOG C 1 G W1AW 1205\nLOG C 2 G W1AW 1206\n' | "${QX0Z_CLUB_FEED:-$(dirname "$CLUB_BINARY")/tests/qx0z_club_feed}" "$url" ||
  e2e_fail "C's messages could not be put on the stream"
for name in A B; do club_wait_status "$name" "3 QSO·15 PTS"; done
status=0
"$CLUB_BINARY" "--club=$url" --station=A "--club-log=$E2E_DIR/CLUB.FDD" >"$E2E_DIR/out" 2>"$E2E_DIR/err" || status=$?
[ "$status" = 3 ] || e2e_fail "--club-log: status $status: $(cat "$E2E_DIR/out" "$E2E_DIR/err")"
[ "$(tail -n 1 "$E2E_DIR/out")" = "3 QSOs written to $E2E_DIR/CLUB.FDD, 2 dupes left out" ] ||
  e2e_fail "the club's log: $(cat "$E2E_DIR/out")"
grep -qxF "qx0z: CALL differs from station A's at C" "$E2E_DIR/err" || e2e_fail "no disagreement: $(cat "$E2E_DIR/err")"
echo "PASS"
