#!/usr/bin/env bash
# Forged messages on an open server, from a raw NATS client (nats.js): a QSO on B's subject
# that names A in its payload, and parameters on B's subject with escape bytes in the own
# call. Station A shows neither (the call stays NEW, the bytes appear nowhere), counts both
# on the panel against B's subject, and the club's log leaves them out and says so; B's own
# QSO still reaches A.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
source "$(dirname "$0")/lib/nats_js.bash"
club_init "${1:?usage: club_forged.sh QX0Z_BINARY}"
nats_js_init "$CLUB_BINARY"

port=$(nats_free_port)
url="nats://127.0.0.1:$port"
nats_start open "$port"
CLUB_PANE=80x24 club_station A "$url"
club_station B "$url"
club_log B W1AW
club_expect_once A B W1AW

run=0123456789abcdef
header=$'\e]0;OWNED\a'$(printf 'x%.0s' $(seq 1 186))qx0z
[ ${#header} = 200 ] || e2e_fail "the forged header is ${#header} bytes"
out=$(nats_js "$url" - "publish:qx0z.club.B:2 LOG A $run 1 classic E K9XYZ 1200:B.$run.1" \
  "publish:qx0z.club.B:2 PAR B $run 2 classic $header:B.$run.2") || e2e_fail "the raw client failed: $out"
[ "$(grep -c ' ok ' <<<"$out")" = 2 ] || e2e_fail "the open server did not store the forgeries: $out"

e2e_wait_for A "DROPPED 2 MESSAGES OF B"
[ "$(club_check A K9XYZ)" = NEW ] || { e2e_dump A; e2e_fail "A: the forged QSO reached the dupe check"; }
club_drop A
e2e_screen A | grep -qF "OWNED" && { e2e_dump A; e2e_fail "A: the forged parameters are shown"; }
e2e_wait_for A "1 OTHER STATION HEARD"

club_wait_club_log "$url" A "$E2E_DIR/CLUB.FDD" "1 QSOs written to $E2E_DIR/CLUB.FDD, 0 dupes left out"
grep -qF "2 messages on the subject of B" "$E2E_DIR/CLUB.FDD.out" || e2e_fail "--club-log: $(cat "$E2E_DIR/CLUB.FDD.out")"
grep -qF "K9XYZ" "$E2E_DIR/CLUB.FDD" && e2e_fail "the club's log holds the forged QSO"
echo "PASS"
