#!/usr/bin/env bash
# The club's server goes down while the stations run: station A goes on logging, 20 QSOs
# with its status OFFLINE 20. Once the server is back (the same store) A shares them in
# order, and station B has each of them once: a dupe with one worked line, and the
# club's total 20.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
club_init "${1:?usage: club_cut_off.sh QX0Z_BINARY}"

port=$(nats_free_port)
url="nats://127.0.0.1:$port"
nats_start one "$port"
club_station A "$url"
club_station B "$url"
club_wait_status A "A·1 SRV·ALSO AT B"
club_wait_status B "B·1 SRV·ALSO AT A"

nats_stop one
club_wait_status A "A·OFFLINE 0"
calls=()
for letter in {A..T}; do calls+=("K1CX$letter"); done
for call in "${calls[@]}"; do club_log A "$call"; done
club_wait_status A "A·OFFLINE 20·"

nats_start one "$port"
club_wait_status A "A·1 SRV·ALSO AT B·20 QSO·100 PTS"
club_wait_status B "B·1 SRV·ALSO AT A·20 QSO·100 PTS"
club_expect_once B A "${calls[@]}"
echo "PASS"
