#!/usr/bin/env bash
# Row 25 of a 40 x 25 pane with the club (a real nats-server), the radio (rigctld with
# Hamlib's dummy radio) and a journal that cannot be written (the program runs with a file
# size limit of 0) at once: the urgent facts come first and stand whole, shortened where
# they must be, and what is left of the room goes to the rest.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
source "$(dirname "$0")/lib/rig.bash"
club_init "${1:?usage: status_row.sh QX0Z_BINARY}"
rig_init
rig_start

row25() { club_wait_status A "$1" 10; e2e_expect_at A 25 1 "$1"; }

nats_port=$(nats_free_port)
url="nats://127.0.0.1:$nats_port"
nats_start one "$nats_port"
radio F 14025000 M CW 500
# A write beyond the limit fails with EFBIG once SIGXFSZ is ignored, as a full disk fails.
e2e_run A 40 25 tmux-256color bash -c 'trap "" XFSZ; ulimit -f 0; cd "$0" && exec "$@"' "$(club_folder A)" \
  "$CLUB_BINARY" --audio=none "--club=$url" --station=A "--rig=2:127.0.0.1:$port"
club_to_log A
# The server is open to anyone: a warning, shortened, where the score stood.
row25 "NO JOURNAL A·1 SRV·0 QSO·OPEN 14.025 CW"
club_log A W1AW
row25 "NO JOURNAL A·1 SRV·1 QSO·OPEN 14.025 CW"

nats_stop one
row25 "NO JOURNAL A·OFFLINE 0·1 QSO 14.025 CW"
club_log A K9XYZ
rig_stop
row25 "NO JOURNAL RIG LOST A·OFFLINE 1·2 QSO"
echo "PASS"
