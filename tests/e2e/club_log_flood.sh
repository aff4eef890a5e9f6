#!/usr/bin/env bash
# A flood on an open server: 10,000 QSOs under an invented station ZZZ, beside the three
# of the club's station A, one of them a forged first K1ABC. Trusting every station,
# --club-log writes nothing and names ZZZ; given the club's stations, it writes A's three,
# K1ABC among them, and names ZZZ on standard error as left out and as what took the club
# past one log file.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
club_init "${1:?usage: club_log_flood.sh QX0Z_BINARY}"
feed=${QX0Z_CLUB_FEED:-$(dirname "$CLUB_BINARY")/tests/qx0z_club_feed}

port=$(nats_free_port)
nats_start open "$port"
url="nats://127.0.0.1:$port"
python3 -c '
import string
print("PAR A W1AW")
print("LOG ZZZ 1 E K1ABC 1159")
for serial, call in enumerate(["K1ABC", "W2DEF", "N3GHI"], 1): print("LOG A %d E %s 1200" % (serial, call))
letters = string.ascii_uppercase
for i in range(1, 10000):
    n = i // 10
    print("LOG ZZZ %d E W%d%s%s%s 1201" % (i + 1, i % 10, letters[n // 676 % 26], letters[n // 26 % 26], letters[n % 26]))
' >"$E2E_DIR/feed.txt"
"$feed" "$url" <"$E2E_DIR/feed.txt" || e2e_fail "the flood could not be put on the stream"

log="$E2E_DIR/CLUB.FDD"
status=0
"$CLUB_BINARY" --club="$url" --station=A --club-log="$log" >"$E2E_DIR/all.out" 2>"$E2E_DIR/all.err" || status=$?
[ "$status" = 4 ] || e2e_fail "every station trusted: exit $status, $(cat "$E2E_DIR/all.err")"
[ ! -e "$log" ] || e2e_fail "a club's log written past 9,999 QSOs"
grep -qF "qx0z: the club has 10002 QSOs" "$E2E_DIR/all.err" &&
  grep -qF "station ZZZ holds the most of them (10000)" "$E2E_DIR/all.err" ||
  e2e_fail "every station trusted: $(cat "$E2E_DIR/all.err")"

"$CLUB_BINARY" --club="$url" --station=A --station-names=A,B --club-log="$log" >"$E2E_DIR/named.out" \
  2>"$E2E_DIR/named.err" || e2e_fail "the club's stations: $(cat "$E2E_DIR/named.err")"
[ "$(cat "$E2E_DIR/named.out")" = "3 QSOs written to $log, 0 dupes left out" ] ||
  e2e_fail "the club's stations: $(cat "$E2E_DIR/named.out")"
[ "$(cat "$E2E_DIR/named.err")" = "qx0z: left out station ZZZ's 10000 QSOs: not among --station-names
qx0z: station ZZZ's QSOs take the club past the 9999 one log file can number" ] ||
  e2e_fail "the club's stations, standard error: $(cat "$E2E_DIR/named.err")"
for call in K1ABC W2DEF N3GHI; do grep -q "$call" "$log" || e2e_fail "$call not in the club's log"; done
echo "PASS"
