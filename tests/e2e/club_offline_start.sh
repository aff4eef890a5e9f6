#!/usr/bin/env bash
# A station started while its server is down logs alone: three QSOs, its status OFFLINE 3.
# Once the server is up it shares them: OFFLINE goes, and the other station, started
# after the server, has the three as dupes.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
club_init "${1:?usage: club_offline_start.sh QX0Z_BINARY}"

port=$(nats_free_port)
url="nats://127.0.0.1:$port"
club_station A "$url"
club_wait_status A "A·OFFLINE 0"
calls=(K1ABC W2DEF N3GHI)
for call in "${calls[@]}"; do club_log A "$call"; done
club_wait_status A "A·OFFLINE 3·0 STN·3 QSO·15 PTS"

nats_start one "$port"
club_wait_status A "A·1 SRV"
club_station B "$url"
club_expect_once B A "${calls[@]}"
club_wait_status B "B·1 SRV·ALSO AT A·3 QSO·15 PTS"
echo "PASS"
