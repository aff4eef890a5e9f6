#!/usr/bin/env bash
# Two stations on one nats-server: W1AW logged at A on 40 m SSB is a dupe at B, with a
# worked line naming A; on 20 m CW it is no dupe at B, and B logs it there; once A has
# deleted its QSO, W1AW on 40 m SSB is free again at B, which now sees only its own QSO.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
club_init "${1:?usage: club_two_stations.sh QX0Z_BINARY}"

port=$(nats_free_port)
nats_start one "$port"
url="nats://127.0.0.1:$port"
club_station A "$url"
club_station B "$url"
club_wait_status A "A·1 SRV·ALSO AT B·1 STN"
club_wait_status B "B·1 SRV·ALSO AT A·1 STN"

club_log A W1AW
club_wait_dupe B W1AW
e2e_expect_at B 15 20 ">>>> D U P E <<<<"
e2e_expect_at B 17 19 " A    "
e2e_expect_at B 17 31 "40 SSB "
[[ $(e2e_text_at B 17 25 5) =~ ^[0-2][0-9]:[0-5][0-9]$ ]] || { e2e_dump B; e2e_fail "B: no time in the worked line"; }
e2e_expect_blank B 24 18 22
club_drop B
club_wait_status B "B·1 SRV·ALSO AT A·1 STN·1 QSO·5 PTS"

# 20 m CW: two to the right of 40 m, one down.
club_band_mode B Right Down
[ "$(club_check B W1AW)" = NEW ] || { e2e_dump B; e2e_fail "B: W1AW on 20 m CW is a dupe"; }
e2e_expect_at B 17 19 " A    "
e2e_keys B Enter
e2e_wait_for B "R E A D Y"
club_wait_status A "A·1 SRV·1 STN·2 QSO·15 PTS"  # no longer on one band/mode

club_delete_newest A
club_wait_status B "B·1 SRV·1 STN·1 QSO·10 PTS"
club_band_mode B Up Left
[ "$(club_check B W1AW)" = NEW ] || { e2e_dump B; e2e_fail "B: W1AW on 40 m SSB still a dupe after A deleted it"; }
e2e_expect_at B 17 19 " wrkd "
e2e_expect_at B 17 31 "20 CW  "
e2e_expect_blank B 18 19 19
echo "PASS"
