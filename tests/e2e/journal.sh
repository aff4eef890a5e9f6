#!/usr/bin/env bash
# The journal seen from the terminal: after 5 QSOs and kill -9 the next start shows
# LOG RECOVERED with 5 QSOs, the LOG screen has them, and SAVE FILE writes the same bytes
# as a save without the crash; a second copy in the folder exits with status 1 and one
# line and leaves the journal alone; the clock set to 03:00 goes on after kill -9 and
# after F10; F10 with unsaved QSOs writes a rescue file, names it, and the next start
# shows no box.
set -euo pipefail
binary=${1:?usage: journal.sh QX0Z_BINARY}
source "$(dirname "$0")/lib/tmux.bash"
e2e_init
export E2E_FOLDER="$E2E_DIR/field"
mkdir -p "$E2E_FOLDER"
cd "$E2E_FOLDER"

start() {
  e2e_run "$1" 40 25 tmux-256color "$binary" --audio=none
  e2e_wait_for "$1" "Strike ANY key"
}

log_qso() {
  e2e_keys "$1" "$2" Enter
  e2e_wait_for "$1" "N E W   C A L L"
  e2e_keys "$1" Enter
  e2e_wait_for "$1" "   $2 "
}

save_as() {
  e2e_press_until "$1" F1 "SAVE FILE  to disk"
  e2e_keys "$1" BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace "$2" Enter
  e2e_wait_for "$1" "FILE SAVED"
  e2e_wait_for "$1" "R E A D Y"
}

crash() {
  local pid
  pid=$(e2e_pid "$1")
  kill -KILL "$pid"
  e2e_wait_gone "$pid"
  e2e_tmux kill-session -t "$1"
}

# Five QSOs; the journal as it stood then is kept, the log saved, and the program killed.
start first
e2e_press_until first x "MAIN MENU"
e2e_press_until first 3 "R E A D Y"
for call in W1AW K9XYZ N0AB KA4DDD W5XYZ; do log_qso first "$call"; done
cp .qx0z-journal "$E2E_DIR/five-qsos.journal"
save_as first NOCRASH
crash first
# As if the power had gone before the save.
cp "$E2E_DIR/five-qsos.journal" .qx0z-journal

start second
e2e_keys second x
e2e_wait_for second "LOG RECOVERED"
e2e_wait_for second "5 QSOs"
before=$(md5sum <.qx0z-journal)
# A second copy in the same folder: one line, status 1, the journal untouched.
e2e_run intruder 200 10 tmux-256color "$binary" --audio=none
[ "$(e2e_status intruder)" = 1 ] || e2e_fail "the second copy ended with $(e2e_status intruder)"
lines=$(e2e_screen intruder | grep -c . || true)
[ "$lines" = 1 ] || { e2e_dump intruder; e2e_fail "the second copy printed $lines lines"; }
e2e_screen intruder | grep -qE "^qx0z: not started: another qx0z is already running in .*; leave that one with EXIT TO DOS, or start this one in another folder$" ||
  { e2e_dump intruder; e2e_fail "no word of the other copy"; }
[ "$(md5sum <.qx0z-journal)" = "$before" ] || e2e_fail "the second copy changed the journal"

e2e_press_until second x "MAIN MENU"
e2e_press_until second 3 "R E A D Y"
e2e_expect_at second 12 6 "│   5│"
e2e_expect_at second 18 10 "W5XYZ"
save_as second CRASH
cmp NOCRASH.FDD CRASH.FDD || e2e_fail "the log saved after the crash differs from the one saved before"

# The clock set to 03:00 on PARAMETERS.
e2e_press_until second Escape "F1·save"
e2e_press_until second F3 "LOG OPTIONS"
e2e_press_until second 6 "1 PARAMETERS"
e2e_press_until second 1 "F1·update/exit"
e2e_keys second Down Down
e2e_wait_for second "set time"
e2e_keys second Left
e2e_wait_for second "minute"
now=$(e2e_text_at second 12 10 5)
[[ $now =~ ^([0-9][0-9]):([0-9][0-9])$ ]] || { e2e_dump second; e2e_fail "no clock at row 12: '$now'"; }
hour=$((10#${BASH_REMATCH[1]})) minute=$((10#${BASH_REMATCH[2]}))
for ((i = 0; i < (3 - hour + 24) % 24; i++)); do e2e_keys second Left; done
for ((i = 0; i < (60 - minute) % 60; i++)); do e2e_keys second Right; done
e2e_wait_for second "TIME··03:00:00"
e2e_keys second F1
e2e_wait_for second "7 EXIT TO DOS"
e2e_press_until second 3 "R E A D Y"
e2e_wait_for second "│03:0"
crash second

start third
e2e_keys third x
e2e_wait_for third "LOG RECOVERED"
e2e_press_until third x "MAIN MENU"
e2e_press_until third 3 "R E A D Y"
e2e_wait_for third "│03:0"
# One QSO that no save has written, then F10.
log_qso third K2ABC
e2e_press_until third F3 "LOG OPTIONS"
e2e_press_until third 6 "1 PARAMETERS"
e2e_press_until third 7 "ALL log data will be LOST"
e2e_keys third F10
e2e_wait_for third "qx0z: the log was saved to RESCUE01.FDD"
[ "$(e2e_status third)" = 0 ] || e2e_fail "F10 ended with $(e2e_status third)"
[ ! -e .qx0z-journal ] || e2e_fail "F10 left the journal"
grep -q "K2ABC" RESCUE01.FDD || e2e_fail "RESCUE01.FDD lacks the unsaved QSO"

# No box after F10, and the clock still goes on from 03:00.
start fourth
e2e_press_until fourth x "MAIN MENU"
e2e_screen fourth | grep -qF "LOG RECOVERED" && e2e_fail "a box after F10"
e2e_press_until fourth 3 "R E A D Y"
e2e_wait_for fourth "│03:0"
e2e_expect_at fourth 12 6 "│    │"
echo "PASS"
