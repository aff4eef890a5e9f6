#!/usr/bin/env bash
# The real binary in a 40 x 25 tmux pane: two QSOs logged on the LOG screen (call, Enter
# for the check, Enter to log), read back from the QSO list with their numbers and times,
# the count in the 40 m SSB cell, the total and the score; then the first call checked
# again: the blinking dupe and its worked line, Enter refused, Space back to READY.
set -euo pipefail
binary=${1:?usage: log_screen.sh QX0Z_BINARY}
source "$(dirname "$0")/lib/tmux.bash"
e2e_init

# expect_blinking NAME ROW COL TEXT: TEXT stands at ROW, COL and blinks.
expect_blinking() {
  local name=$1 row=$2 text=$4 line prefix
  e2e_expect_at "$name" "$row" "$3" "$text"
  line=$(e2e_tmux capture-pane -e -p -t "$name" -S $((row - 1)) -E $((row - 1)))
  prefix=${line%%"$text"*}
  local sgr='\[([0-9;]*;)?5(;[0-9;]*)?m'
  if ! [[ $prefix =~ ($'\e'\[[0-9\;]*m)+$ ]] || ! [[ ${BASH_REMATCH[0]} =~ $sgr ]]; then
    e2e_dump "$name"
    e2e_fail "$name: row $row: \"$text\" does not blink"
  fi
}

# The clock in the LOG screen's box, HH:MM.
clock() { e2e_text_at "$1" 12 19 5; }

# log_qso NAME CALL: types CALL, checks it (a new call) and logs it; prints the time the
# QSO could carry: the clock before and after, which differ when a minute turned.
log_qso() {
  local name=$1 call=$2 before after
  e2e_keys "$name" "$call"
  e2e_wait_for "$name" "CALL│$call"
  e2e_keys "$name" Enter
  e2e_wait_for "$name" "OK TO QSO"
  e2e_expect_at "$name" 19 19 "  N E W   C A L L  "
  e2e_expect_at "$name" 24 18 "           ◄┘·LOG CALL"
  before=$(clock "$name")
  e2e_keys "$name" Enter
  e2e_wait_for "$name" "R E A D Y"
  after=$(clock "$name")
  echo "$before $after"
}

# expect_qso_row NAME ROW NUMBER CALL TIMES: the QSO list row, numbered from column 5,
# the call at 10, the time at 20, 40 m SSB at 29 and 35; the time one of TIMES.
expect_qso_row() {
  local name=$1 row=$2 number=$3 call=$4 times=$5 time
  e2e_expect_at "$name" "$row" 1 "║   $number    "
  e2e_expect_at "$name" "$row" 10 "$call"
  time=$(e2e_text_at "$name" "$row" 20 5)
  [[ " $times " == *" $time "* ]] || { e2e_dump "$name"; e2e_fail "$name: row $row: time \"$time\", expected one of $times"; }
  e2e_expect_at "$name" "$row" 25 "    40    SSB  ║"
}

e2e_run log 40 25 tmux-256color "$binary" --audio=none
e2e_wait_for log "Strike ANY key"
e2e_keys log x
e2e_wait_for log "MAIN MENU"
e2e_keys log 3
e2e_wait_for log "R E A D Y"
e2e_expect_at log 15 1 "║CALL│         │◄┤ *** R E A D Y *** │ ║"
e2e_expect_at log 8 15 "═══"

first=$(log_qso log K9XYZ)
second=$(log_qso log W1AW)

# Newest first: QSO 2 in row 18, QSO 1 in row 19, nothing below.
expect_qso_row log 18 2 "W1AW     " "$second"
expect_qso_row log 19 1 "K9XYZ    " "$first"
for row in 20 21 22; do e2e_expect_at log $row 1 "║                                      ║"; done
# Two QSOs in the 40 m SSB cell (right edge at column 17), the total, and the score of
# 5W-BAT: 5 x 2 SSB QSOs.
e2e_expect_at log 7 1 "║ SSB│   │   │  2│   │   │   │   │   │ ║"
e2e_expect_at log 12 1 "║QSOs│   2│   CDT│"
e2e_expect_at log 12 24 "│   SCORE│  10│ ║"
e2e_expect_at log 15 1 "║CALL│         │◄┤ *** R E A D Y *** │ ║"
e2e_expect_at log 17 1 "╟──qso#──call───────cdt────band───mode─╢"

# The first call again on the same band/mode: a dupe, its QSO as the blinking worked
# line in row 17, and only SPACE·clear call left on row 24.
time1=$(e2e_text_at log 19 20 5)
e2e_keys log K9XYZ
e2e_wait_for log "CALL│K9XYZ"
e2e_keys log Enter
e2e_wait_for log "D U P E"
expect_blinking log 15 20 ">>>> D U P E <<<<"
expect_blinking log 17 19 " wrkd $time1 40 SSB "
e2e_expect_at log 14 18 "╔═══════════════════╗"
e2e_expect_at log 15 1 "║CALL│K9XYZ    ├►║ >>>> D U P E <<<< ║ ║"
e2e_expect_at log 16 18 "╟───────────────────╢"
for row in 18 19 20 21; do e2e_expect_at log $row 18 "║                   ║"; done
e2e_expect_at log 22 18 "╚═══════════════════╝"
e2e_expect_at log 24 1 " SPACE·clear call"
e2e_expect_blank log 24 18 23

# Enter does not log a dupe; Space clears the call and the form comes back as it was.
e2e_keys log Enter
e2e_keys log Space
e2e_wait_for log "R E A D Y"
e2e_expect_at log 12 1 "║QSOs│   2│"
e2e_expect_at log 17 1 "╟──qso#──call───────cdt────band───mode─╢"
expect_qso_row log 18 2 "W1AW     " "$second"
expect_qso_row log 19 1 "K9XYZ    " "$first"
e2e_expect_at log 24 1 " SPACE·clear call         ◄┘·DUPE CHECK"
echo "PASS"
