#!/usr/bin/env bash
# Resident memory of the real binary with a log at full capacity: a generated log file of
# QSOS QSOs (default 9,997, scripts/make-full-log.py) loaded through LOAD FILE, one more
# QSO checked and logged on the LOG screen, the log saved, then sorted and printed to a
# file. Prints VmRSS and VmHWM (the peak) of the program after each step, and the wall
# time of the load, the save and the sort-and-print as seen on the screen (the screen is
# polled every 0.05 s). Options for the program follow (default --audio=none; "--" for
# none at all).
# Usage: scripts/measure-memory.sh [QX0Z_BINARY] [QSOS] [OPTION...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-$here/build/qx0z}")
qsos=${2:-9997}
shift $(($# < 2 ? $# : 2))
source "$here/scripts/lib-measure.bash"
measure_setup "$qsos" "$@"

status_kb() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }
report() {
  local rss hwm
  rss=$(status_kb "$pid" VmRSS)
  hwm=$(status_kb "$pid" VmHWM)
  awk -v what="$1" -v rss="$rss" -v hwm="$hwm" \
    'BEGIN { printf "%-44s VmRSS %6.2f MB   VmHWM %6.2f MB\n", what ":", rss / 1024, hwm / 1024 }'
}
# The QSO counter of the LOG screen for N QSOs: four places, blank for none.
qso_counter() {
  local n=$(($1 % 10000))
  if ((n > 0)); then printf '%4s' "$n"; else printf '    '; fi
}
# The seconds since START (an $EPOCHREALTIME).
since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }'; }

e2e_run mem 40 25 tmux-256color "$binary" --printer="$work/PRINTED.TXT" "${options[@]}"
e2e_wait_for mem "Strike ANY key"
e2e_keys mem x
e2e_wait_for mem "MAIN MENU"
pid=$(e2e_pid mem)
echo "qx0z ${options[*]:-(its own defaults)}, a log of $qsos QSOs ($(stat -c %s FULL.FDD) bytes)"
report "MAIN MENU after start"

e2e_keys mem 2
e2e_wait_for mem "LOAD FILE  from disk"
e2e_keys mem FULL Enter
e2e_wait_for mem "WILL BE LOST"
start=$EPOCHREALTIME
e2e_keys mem Enter
e2e_wait_for mem "FILE  LOADED" 60
load_time=$(since "$start")
report "LOAD FILE done"
e2e_keys mem x
e2e_wait_for mem "MAIN MENU"

e2e_keys mem 3
e2e_wait_for mem "R E A D Y"
e2e_expect_at mem 12 7 "$(qso_counter "$qsos")"
e2e_keys mem KZ0ZZZ
e2e_wait_for mem "CALL│KZ0ZZZ"
e2e_keys mem Enter
e2e_wait_for mem "OK TO QSO"
e2e_keys mem Enter
e2e_wait_for mem "KZ0ZZZ"
e2e_wait_for mem "R E A D Y"
e2e_expect_at mem 12 7 "$(qso_counter $((qsos + 1)))"
report "LOG screen, QSO $((qsos + 1)) logged"

e2e_keys mem F1
e2e_wait_for mem "SAVE FILE  to disk"
e2e_keys mem Enter
e2e_wait_for mem "FILE ALREADY EXISTS"
start=$EPOCHREALTIME
e2e_keys mem Enter
e2e_wait_for mem "FILE SAVED" 60
save_time=$(since "$start")
e2e_wait_for mem "R E A D Y"
report "SAVE FILE done"

e2e_keys mem F3
e2e_wait_for mem "LOG OPTIONS"
e2e_keys mem 6
e2e_wait_for mem "║     MAIN MENU     ║"
e2e_keys mem 6
e2e_wait_for mem "SORT/PRINT"
start=$EPOCHREALTIME
e2e_keys mem 1
e2e_wait_for mem "1 PRINT " 120
print_time=$(since "$start")
report "PRINT LOG: sorted and printed"

echo "wall time as seen on the screen (polled every 0.05 s; the benchmarks time these exactly):"
echo "  load: $load_time s from the confirming Enter to FILE LOADED"
echo "  save: $save_time s from the confirming Enter to FILE SAVED"
echo "  sort-and-print: $print_time s from the key 1 back to the PRINT LOG menu (0.2 s of it the menu's" \
  "pause after the key), $(stat -c %s PRINTED.TXT) bytes printed"
