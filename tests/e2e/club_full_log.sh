#!/usr/bin/env bash
# A full log loaded at a club station: station A has shared one QSO when it loads a log of
# 9,997 QSOs through LOAD FILE. The club loses the old QSO and gets each of the 9,997
# once: A shows them stored, station B counts them, and the club's log holds them all with
# no dupe left out.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/lib/club.bash"
club_init "${1:?usage: club_full_log.sh QX0Z_BINARY}"

port=$(nats_free_port)
nats_start one "$port"
url="nats://127.0.0.1:$port"
mkdir -p "$E2E_DIR/station-A"
python3 "$here/scripts/make-full-log.py" --qsos 9997 "$E2E_DIR/station-A/FULL.FDD" >/dev/null
club_station A "$url"
club_station B "$url"
club_log A W1AW
club_wait_status B "1 QSO"

club_press_until A F3 "LOG OPTIONS"
club_press_until A 6 "║     MAIN MENU     ║"
club_press_until A 2 "LOAD FILE  from disk"
e2e_keys A FULL Enter
e2e_wait_for A "WILL BE LOST"
e2e_keys A Enter
e2e_wait_for A "FILE  LOADED" 20
club_press_until A x "║     MAIN MENU     ║"
club_press_until A 3 "R E A D Y"
e2e_expect_at A 12 1 "║QSOs│9997│"

club_wait_status A "9997 QSO" 60  # no room left for the stations heard
club_wait_status B "9997 QSO" 60
club_wait_club_log "$url" A "$E2E_DIR/A.FDD" "9997 QSOs written to $E2E_DIR/A.FDD, 0 dupes left out"
grep -qF ">W1AW<" "$E2E_DIR/A.FDD" && e2e_fail "the QSO the load replaced is still in the club's log"
echo "PASS: club_full_log"
