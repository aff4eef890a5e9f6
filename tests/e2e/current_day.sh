#!/usr/bin/env bash
# A day under today's rules with the real binary in tmux, its clock moved by libfaketime to
# 28 June 2025 18:15 UTC and then past midnight: the station's class, section, power and
# bonuses set on PARAMETERS; W1AW on 6 m DG with the exchange 2A CT after a refused
# section; a save, a load from the command line, W1AW again on 20 m PH (1D ENY), a
# kill -9 and the recovery; PRINT LOG; --summary and --cabrillo equal to hand-made files;
# G3ZZZ with 1A DX logged; the classic program refusing that log with a line naming
# --rules=current.
set -euo pipefail
binary=${1:?usage: current_day.sh QX0Z_BINARY}
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
data=$(cd "$(dirname "$0")/../data" && pwd)
source "$(dirname "$0")/lib/tmux.bash"
e2e_init
# The faketime library itself, preloaded by env, which runs the program in its own place:
# the pid the test kills is the program's.
libfaketime=$(dpkg -L libfaketime 2>/dev/null | grep -m1 '/libfaketimeMT\.so\.1$' || true)
[ -n "$libfaketime" ] || { echo "SKIP: faketime is not installed (scripts/bootstrap.sh installs it)"; exit 77; }
e2e_enter_field
export TZ=UTC

# start NAME TIME ARGS...: today's rules with the clock starting at TIME (UTC).
start() {
  local name=$1 time=$2
  shift 2
  # A sanitizer build lets the preloaded library come before its runtime.
  e2e_run "$name" 40 25 tmux-256color env "FAKETIME=@$time" "LD_PRELOAD=$libfaketime" \
    "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$binary" --rules=current --audio=none --printer=DAY.PRN "$@"
  e2e_wait_for "$name" "Strike ANY key"
}

# band_mode NAME RIGHTS DOWNS: SELECT BAND/MODE from 40 m PH, RIGHTS bands on, DOWNS modes down.
band_mode() {
  local name=$1 i
  e2e_press_until "$name" F2 "SELECT BAND/MODE"
  for ((i = 0; i < $2; i++)); do e2e_keys "$name" Right; done
  for ((i = 0; i < $3; i++)); do e2e_keys "$name" Down; done
  e2e_keys "$name" Enter
  e2e_wait_for "$name" "R E A D Y"
}

# log_qso NAME CALL EXCHANGE: the call checked (a new call) and logged with its exchange.
log_qso() {
  e2e_keys "$1" "$2"
  e2e_wait_for "$1" "CALL│$2"
  e2e_keys "$1" Enter
  e2e_wait_for "$1" "OK TO QSO"
  e2e_keys "$1" "$3"
  e2e_wait_for "$1" "EXCH│$3"
  e2e_keys "$1" Enter
  e2e_wait_for "$1" "R E A D Y"
  e2e_wait_at "$1" 20 10 "$2"
}

save_as() {
  e2e_press_until "$1" F1 "SAVE FILE  to disk"
  e2e_keys "$1" BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace "$2" Enter
  if [ -n "${3-}" ]; then
    e2e_wait_for "$1" "FILE ALREADY EXISTS"
    e2e_keys "$1" Enter
  fi
  e2e_wait_for "$1" "FILE SAVED"
  e2e_wait_for "$1" "R E A D Y"
}

to_main_menu() {
  e2e_press_until "$1" F3 "LOG OPTIONS"
  e2e_press_until "$1" 6 "1 PARAMETERS"
}

leave() {
  to_main_menu "$1"
  e2e_press_until "$1" 7 "F10·EXIT TO DOS"
  e2e_keys "$1" F10
  [ "$(e2e_status "$1")" = 0 ] || e2e_fail "$1 ended with $(e2e_status "$1")"
}

# The station: W1XYZ, class 2A in CT, 5 W on batteries, emergency power for both
# transmitters and the W1AW message.
start first "2025-06-28 18:15:00"
e2e_press_until first x "MAIN MENU"
e2e_press_until first 1 "F1·update/exit"
e2e_wait_for first "BONUS POINTS 1/2"
e2e_expect_at first 12 4 "UTC···18:15"
e2e_keys first W1XYZ Down Down Down Right a Down c t Down Left Left Down Right Right
e2e_keys first Down Down Down Down Down y
e2e_wait_for first "( 300 )"
e2e_expect_at first 13 4 "CLASS·······2A"
e2e_expect_at first 14 4 "SECTION·····CT"
e2e_expect_at first 15 4 "POWER···5W-BAT"
e2e_keys first F1
e2e_wait_for first "7 EXIT TO DOS"
e2e_press_until first 3 "R E A D Y"
e2e_expect_at first 5 1 "║QSOs 160 80m 40m 20m 15m 10m  6m  2m  ║"
e2e_expect_at first 14 1 "║QSOs│    │   UTC│18:15│   SCORE│ 300│ ║"

# 6 m DG; a section that is not in the list is refused as a wrong call is.
band_mode first 4 2
e2e_expect_at first 12 30 "┴═══┴"
e2e_keys first W1AW Enter
e2e_wait_for first "N E W   C A L L"
e2e_keys first "2A XY" Enter
e2e_wait_for first "SECTION NOT KNOWN"
e2e_keys first BSpace BSpace
e2e_wait_for first "OK TO QSO"
e2e_keys first CT Enter
e2e_wait_for first "R E A D Y"
e2e_expect_at first 20 1 "║   1    W1AW      18:15    6     DG   ║"
e2e_expect_at first 14 34 " 310"
save_as first DAY1
leave first
grep -qF "qxFD" DAY1.FDD || e2e_fail "DAY1.FDD is no log of today's rules"

# Past midnight UTC: the log named on the command line, W1AW again on 20 m PH, then the
# program killed before any save.
start second "2025-06-29 01:02:00" DAY1
e2e_press_until second x "MAIN MENU"
e2e_press_until second 3 "R E A D Y"
band_mode second 1 0
e2e_keys second W1AW Enter
e2e_wait_for second "OK TO QSO"
e2e_wait_for second "wrkd 18:15 6  DG"
e2e_keys second "1D ENY" Enter
e2e_wait_for second "R E A D Y"
e2e_expect_at second 20 1 "║   2    W1AW      01:02    20    PH   ║"
pid=$(e2e_pid second)
kill -KILL "$pid"
e2e_wait_gone "$pid"
e2e_tmux kill-session -t second

# The journal brings both QSOs back; the log is saved over DAY1 and printed.
start third "2025-06-29 01:03:00"
e2e_keys third x
e2e_wait_for third "LOG RECOVERED"
e2e_wait_for third "2 QSOs"
e2e_press_until third x "MAIN MENU"
e2e_press_until third 3 "R E A D Y"
e2e_expect_at third 20 1 "║   2    W1AW      01:02    20    PH   ║"
e2e_expect_at third 21 1 "║   1    W1AW      18:15    6     DG   ║"
save_as third DAY1 overwrite
to_main_menu third
e2e_press_until third 6 "SORT/PRINT"
e2e_keys third 1
e2e_wait_for third "1 PRINT "
e2e_wait_file DAY.PRN
e2e_keys third Escape
e2e_wait_for third "7 EXIT TO DOS"
e2e_press_until third 7 "F10·EXIT TO DOS"
e2e_keys third F10
[ "$(e2e_status third)" = 0 ] || e2e_fail "third ended with $(e2e_status third)"
prn=$(iconv -f CP437 -t UTF-8 DAY.PRN | tr -d '\r')
for line in "Class - 2A   Section - CT" "Power < 5W battery" "Total QSOs = 2" "20m ······ PH ······· 1" \
  "6m ······ DG ······· 1" "[20m PH, 1 QSOs]" "[6m DG, 1 QSOs]"; do
  grep -qF -- "$line" <<<"$prn" || e2e_fail "the printout lacks \"$line\": $prn"
done

# The entry: the summary and the Cabrillo file as the hand-made ones.
"$binary" --summary=DAY1.FDD >summary.txt
diff -u "$data/CurrentEntrySummary.txt" summary.txt || e2e_fail "--summary differs from the hand-made one"
"$binary" --cabrillo=OUT.LOG DAY1 >cabrillo.out
sed 's/^CREATED-BY: qx0z .*\r$/CREATED-BY: qx0z\r/' OUT.LOG >OUT.cmp
cmp "$data/CurrentCabrillo.log" OUT.cmp || { diff -u "$data/CurrentCabrillo.log" OUT.cmp; e2e_fail "--cabrillo differs"; }
grep -qF "2 QSOs of DAY1.FDD written to OUT.LOG" cabrillo.out || e2e_fail "--cabrillo said: $(cat cabrillo.out)"
status=0
"$binary" --cabrillo=OUT.LOG DAY1 2>cabrillo.err || status=$?
[ "$status" = 1 ] && grep -qF "OUT.LOG exists; --force replaces it" cabrillo.err || e2e_fail "OUT.LOG replaced"

# A DX station, and the classic program on that log.
start fourth "2025-06-29 02:00:00" DAY1
e2e_press_until fourth x "MAIN MENU"
e2e_press_until fourth 3 "R E A D Y"
log_qso fourth G3ZZZ "1A DX"
save_as fourth DAY2
leave fourth
e2e_run classic 40 25 tmux-256color "$binary" --audio=none DAY2
e2e_wait_for classic "Strike ANY key"
e2e_keys classic x
e2e_wait_for classic "--rules=current"
e2e_expect_at classic 14 5 "║  A log of the current rules  ║"
e2e_wait_for classic "FILE  NOT LOADED"

echo "PASS"
