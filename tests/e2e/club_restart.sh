#!/usr/bin/env bash
# A station killed and started again in its folder: its journal brings back its log, the
# serials of the QSOs it had shared and what it had not yet shared. Nothing reaches the
# club twice: two QSOs shared before the kill, one logged while the server was down and
# killed before it could go out, one after the restart: the other station counts four; and
# the same after a second kill.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
club_init "${1:?usage: club_restart.sh QX0Z_BINARY}"

port=$(nats_free_port)
url="nats://127.0.0.1:$port"
nats_start one "$port"
club_station A "$url"
club_station B "$url"
club_log A W1AW
club_log A K1ABC
club_wait_status B "B·1 SRV·ALSO AT A·2 QSO·10 PTS"

nats_stop one
club_wait_status A "A·OFFLINE 0"
club_log A K2XYZ
club_wait_status A "A·OFFLINE 1"
kill -9 "$(e2e_pid A)"
e2e_tmux kill-session -t A

nats_start one "$port"
club_station A "$url"
club_wait_status A "A·1 SRV·ALSO AT B·3 QSO·15 PTS"
club_log A N3GHI
club_wait_status B "B·1 SRV·ALSO AT A·4 QSO·20 PTS"
club_expect_once B A W1AW K1ABC K2XYZ N3GHI

# Killed twice more, the second time before it logged again: the journal each restart
# begins anew still tells the QSOs this laptop shared from those the name logged elsewhere.
for kill in 1 2; do
  kill -9 "$(e2e_pid A)"
  e2e_tmux kill-session -t A
  club_station A "$url"
  club_wait_status A "A·1 SRV·ALSO AT B·4 QSO·20 PTS"
done
club_log A W4JKL
club_wait_status B "B·1 SRV·ALSO AT A·5 QSO·25 PTS"
club_expect_once B A W1AW K1ABC K2XYZ N3GHI W4JKL
echo "PASS"
