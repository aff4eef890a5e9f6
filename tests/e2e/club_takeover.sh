#!/usr/bin/env bash
# A spare laptop takes a station over, with a real nats-server. Station A logs 5 QSOs and
# its laptop dies (killed, its folder gone). Started again under the name A within the
# minute, the program refuses with one line and a status of its own; with --takeover, in
# an empty folder, it shows LOG RECOVERED with the 5 QSOs and the band/mode it goes on on,
# lists them on the LOG screen and warns IN USE on its status line. Station S logged 50 QSOs elsewhere (put on the stream by
# the program's stream code); a new laptop as S rebuilds the 50, and its 51st QSO is number
# 51 and reaches the stream under a new serial: the club's log holds 51 QSOs of S.
set -euo pipefail
binary=$(realpath "${1:?usage: club_takeover.sh QX0Z_BINARY}")
feed=${QX0Z_CLUB_FEED:-$(dirname "$binary")/tests/qx0z_club_feed}
source "$(dirname "$0")/lib/club.bash"
club_init "$binary"

port=$(nats_free_port)
nats_start club "$port"
url="nats://127.0.0.1:$port"

calls=(K1AAA W2BBB N3CCC K4DDD W5EEE)
club_station A "$url"
for call in "${calls[@]}"; do club_log A "$call"; done
club_wait_status A "5 QSO"
kill -9 "$(e2e_pid A)"
rm -rf "$E2E_DIR/station-A"

# spare NAME PANE [COLUMNS] [ARGS...]: the program as station NAME in pane PANE (40 x 25
# unless COLUMNS is given), in an empty folder.
spare() {
  local name=$1 pane=$2 folder="$E2E_DIR/folder-$2" cols=40
  shift 2
  [[ ${1:-} != [0-9]* ]] || { cols=$1; shift; }
  mkdir -p "$folder"
  e2e_run "$pane" "$cols" 25 tmux-256color bash -c 'cd "$0" && exec "$@"' "$folder" \
    "$CLUB_BINARY" --audio=none "--club=$url" "--station=$name" "$@"
}

# Without --takeover: one line, status 5, no screen.
spare A refused 200
[ "$(e2e_status refused)" = 5 ] || e2e_fail "a name heard lately: exit status $(e2e_status refused)"
e2e_wait_for refused "qx0z: not started: station A is in use on another laptop (heard "
e2e_wait_for refused "s ago); start with --takeover to go on as A here"

spare A spare --takeover
e2e_wait_for spare "Strike ANY key" 20
club_press_until spare x "LOG RECOVERED"
e2e_wait_for spare "5 QSOs from the club's stream"
e2e_wait_for spare "now logging on 40m SSB"
club_press_until spare x "MAIN MENU"
club_press_until spare 3 "R E A D Y"
for call in "${calls[@]}"; do e2e_wait_for spare "$call"; done
e2e_expect_at spare 18 1 "║   5    W5EEE"
e2e_expect_at spare 22 1 "║   1    K1AAA"
e2e_expect_at spare 12 1 "║QSOs│   5│"
club_wait_status spare "A·IN USE"
# A recovered call is a dupe at the spare laptop.
[ "$(club_check spare W2BBB)" = DUPE ] || e2e_fail "the recovered W2BBB is no dupe"
club_drop spare

# Station S's 50 QSOs from its old laptop, then the spare laptop as S.
# Calls K0SAA, K1SAB, ... on 20 m CW, one a minute from 13:00.
python3 -c '
print("PAR S W9SSS")
for i in range(50):
    print("LOG S %d H K%dS%s%s 13%02d" % (i + 1, i % 10, chr(65 + i // 26), chr(65 + i % 26), i))' >"$E2E_DIR/s.txt"
"$feed" "$url" <"$E2E_DIR/s.txt" || e2e_fail "S's QSOs could not be put on the stream"
spare S laptop --takeover
e2e_wait_for laptop "Strike ANY key" 20
club_press_until laptop x "LOG RECOVERED"
e2e_wait_for laptop "50 QSOs"
e2e_wait_for laptop "now logging on 20m CW"
club_press_until laptop x "MAIN MENU"
club_press_until laptop 3 "R E A D Y"
e2e_expect_at laptop 12 1 "║QSOs│  50│"
club_log laptop W7NEW
e2e_expect_at laptop 18 1 "║   51   W7NEW"
# The club's log: A's 5 and S's 51, none left out, the 51st the new one.
club_wait_club_log "$url" S "$E2E_DIR/S.FDD" "56 QSOs written to $E2E_DIR/S.FDD, 0 dupes left out"
grep -qF "W7NEW" "$E2E_DIR/S.FDD" || e2e_fail "the 51st QSO is not on the stream"
echo "PASS: club_takeover"
