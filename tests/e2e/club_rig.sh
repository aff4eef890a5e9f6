#!/usr/bin/env bash
# --club and --rig together: station A follows Hamlib's dummy radio behind rigctld and
# shares over a nats-server. Tuned to 20 m CW, A's marker moves there and the QSO it logs
# goes to the club on 20 m CW: at station B, on 20 m CW, the call is a dupe with A's
# worked line; retuned to 40 m SSB, A's next QSO reaches B on 40 m SSB.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
source "$(dirname "$0")/lib/rig.bash"
club_init "${1:?usage: club_rig.sh QX0Z_BINARY}"
rig_init
rig_start

nats_port=$(nats_free_port)
nats_start one "$nats_port"
url="nats://127.0.0.1:$nats_port"
radio F 14025000 M CW 500
club_station A "$url" "--rig=2:127.0.0.1:$port"
club_station B "$url"
club_wait_status A "A·1 SRV·1 STN"
# The marker under 20 m CW, row 10.
e2e_wait_at A 10 18 "┴═══┴"
club_log A W1AW
e2e_expect_at A 18 25 "    20    CW   ║"

club_band_mode B Right Down  # 20 m CW
club_wait_dupe B W1AW
e2e_expect_at B 17 19 " A    "
e2e_expect_at B 17 31 "20 CW  "
club_drop B

radio F 7150000 M LSB 2400
e2e_wait_at A 8 14 "┼═══┼"
club_log A K9XYZ
e2e_expect_at A 18 25 "    40    SSB  ║"
club_band_mode B Up Left  # 40 m SSB
club_wait_dupe B K9XYZ
e2e_expect_at B 17 31 "40 SSB "
echo "PASS: club_rig"
