#!/usr/bin/env bash
# A station cut off logs 10 QSOs and its program dies (kill -9) before the server is back.
# Started again in its folder with the server up, it has the 10 back from its journal,
# keeps them, and shares them: the club's log holds the 10, once each.
set -euo pipefail
binary=$(realpath "${1:?usage: club_offline_restart.sh QX0Z_BINARY}")
source "$(dirname "$0")/lib/club.bash"
club_init "$binary"

port=$(nats_free_port)
url="nats://127.0.0.1:$port"
calls=(K1AAA K1BBB K1CCC K1DDD K1EEE W2AAA W2BBB W2CCC W2DDD W2EEE)
club_station A "$url"
for call in "${calls[@]}"; do club_log A "$call"; done
club_wait_status A "A·OFFLINE 10"
kill -9 "$(e2e_pid A)"

nats_start one "$port"
e2e_run again 40 25 tmux-256color bash -c 'cd "$0" && exec "$@"' "$E2E_DIR/station-A" \
  "$CLUB_BINARY" --audio=none "--club=$url" --station=A
e2e_wait_for again "Strike ANY key" 20
club_press_until again x "LOG RECOVERED"
e2e_wait_for again "10 QSOs"
club_press_until again x "MAIN MENU"
club_press_until again 3 "R E A D Y"
e2e_expect_at again 12 1 "║QSOs│  10│"
club_wait_status again "A·1 SRV·0 STN·10 QSO"

# On the stream, once each: the club's log has the 10 and no dupes.
club_wait_club_log "$url" A "$E2E_DIR/A.FDD" "10 QSOs written to $E2E_DIR/A.FDD, 0 dupes left out"
for call in "${calls[@]}"; do grep -qF ">$call<" "$E2E_DIR/A.FDD" || e2e_fail "$call is not on the stream"; done
echo "PASS: club_offline_restart"
