#!/usr/bin/env bash
# The forged-id attack on an open server: a raw NATS client stores 200 junk messages under
# the ids station A's next messages take, then A logs three QSOs. Each of them still
# reaches B's dupe check and the club's log, and A's row 25 shows the ID CLASH it met and
# that the server is open to anyone.
#
# An attacker on an open server learns A's run from A's messages on the stream and counts
# on from A's last serial. The test takes the same from A's journal instead, whatever the
# form of the ids: its newest id, and the next 200 serials after it.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
source "$(dirname "$0")/lib/nats_js.bash"
club_init "${1:?usage: club_id_clash.sh QX0Z_BINARY}"
nats_js_init "$CLUB_BINARY"

port=$(nats_free_port)
nats_start open "$port"
url="nats://127.0.0.1:$port"
club_station A "$url"
club_station B "$url"
club_wait_status A "1 STN"
club_wait_status A "OPEN"
club_wait_status B "1 STN"

# The journal's waiting entries hold each message's subject, id and payload, a line each.
newest=$(grep -aE '^A\.([0-9a-f]{16}\.)?[0-9]+$' "$(club_folder A)/.qx0z-journal" | sort -t. -k3n -k2n | tail -n 1)
[ -n "$newest" ] || e2e_fail "no id of A's in its journal"
prefix=${newest%.*} serial=${newest##*.}
forged=()
for ((i = 1; i <= 200; i++)); do forged+=("publish:qx0z.club.A:junk:$prefix.$((serial + i))"); done
out=$(nats_js "$url" - "${forged[@]}")
[ "$(grep -c '^publish ok' <<<"$out")" = 200 ] || e2e_fail "the junk was not stored: $(head -n 3 <<<"$out")"

for call in K5FRG K6FRG K7FRG; do club_log A "$call"; done
club_wait_status A "ID CLASH: "
club_expect_once B A K5FRG K6FRG K7FRG
club_drop B
club_wait_club_log "$url" B "$E2E_DIR/CLUB.FDD" "3 QSOs written to $E2E_DIR/CLUB.FDD, 0 dupes left out"
for call in K5FRG K6FRG K7FRG; do
  grep -q "$call" "$E2E_DIR/CLUB.FDD" || e2e_fail "$call is not in the club's log"
done
echo "PASS"
