#!/usr/bin/env bash
# The band and mode follow a radio behind rigctld: Hamlib's dummy radio on a loopback
# port, tuned with rigctl. The LOG screen's marker and the QSOs logged follow it (checked
# in the saved log file too), a frequency outside the log's bands leaves the band/mode
# and says why on row 25, a stopped rigctld shows the radio lost while logging goes on,
# and found again when it is back. A radio that cannot be opened is one line on stderr at
# start-up and RIG NOT OPENED on row 25; the program runs without it.
set -euo pipefail
binary=${1:?usage: rig.sh QX0Z_BINARY}
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
source "$(dirname "$0")/lib/tmux.bash"
source "$(dirname "$0")/lib/rig.bash"
e2e_init
rig_init
e2e_enter_field
rig_start

# tune_and_wait NAME ROW COL TEXT RIGCTL-ARGS...: tunes the radio and waits until the pane
# shows TEXT at ROW, COL; prints how long the program took to follow.
tune_and_wait() {
  local name=$1 row=$2 col=$3 text=$4 started=$EPOCHREALTIME
  shift 4
  radio "$@"
  e2e_wait_at "$name" "$row" "$col" "$text" 10
  echo "followed $* in $(((${EPOCHREALTIME/./} - ${started/./}) / 1000)) ms"
}

# log_qso NAME CALL: types CALL, checks it (a new call) and logs it.
log_qso() {
  e2e_keys "$1" "$2"
  e2e_wait_for "$1" "CALL│$2"
  e2e_keys "$1" Enter
  e2e_wait_for "$1" "OK TO QSO"
  e2e_keys "$1" Enter
  e2e_wait_for "$1" "R E A D Y"
  e2e_expect_at "$1" 18 10 "$2"
}

# The marker under a cell: row 8 for SSB, 10 for CW, column 7 + 4 x band.
marker_40m_ssb=(8 15 "┼═══┼")
marker_20m_cw=(10 19 "┴═══┴")

radio F 14025000 M CW 500
# Hamlib's chatter would scribble over the screen: stderr stays empty all along.
e2e_run rig 40 25 tmux-256color bash -c 'exec "$0" --audio=none "$1" 2>"$2"' \
  "$binary" "--rig=2:127.0.0.1:$port" "$E2E_DIR/rig.stderr"
e2e_wait_for rig "Strike ANY key"
e2e_wait_at rig 25 1 "RIG 14.025 MHz CW"
e2e_keys rig x
e2e_wait_for rig "MAIN MENU"
e2e_keys rig 3
e2e_wait_for rig "R E A D Y"
e2e_wait_at rig "${marker_20m_cw[0]}" $((marker_20m_cw[1] - 1)) "${marker_20m_cw[2]}"
e2e_expect_at rig 8 14 "┼───┼"
log_qso rig K9XYZ
e2e_expect_at rig 18 25 "    20    CW   ║"

tune_and_wait rig 25 1 "RIG 7.150 MHz LSB" F 7150000 M LSB 2400
e2e_wait_at rig "${marker_40m_ssb[0]}" $((marker_40m_ssb[1] - 1)) "${marker_40m_ssb[2]}"
e2e_expect_at rig 10 18 "┴───┴"
log_qso rig W1AW
e2e_expect_at rig 18 25 "    40    SSB  ║"

# 6 m is no band of the log: it stays on 40 m SSB.
tune_and_wait rig 25 1 "RIG 50.125 MHz: not a band of the log" F 50125000 M USB 2400
e2e_expect_at rig "${marker_40m_ssb[0]}" $((marker_40m_ssb[1] - 1)) "${marker_40m_ssb[2]}"

# rigctld gone: the radio is lost, the logging goes on; back again, it is followed.
rig_stop
e2e_wait_at rig 25 1 "RIG LOST" 10
log_qso rig W9XYZ
e2e_expect_at rig 18 25 "    40    SSB  ║"
rig_start_on_port || e2e_fail "rigctld did not start again on port $port"
tune_and_wait rig 25 1 "RIG 14.025 MHz CW" F 14025000 M CW 500
e2e_wait_at rig "${marker_20m_cw[0]}" $((marker_20m_cw[1] - 1)) "${marker_20m_cw[2]}"

# The saved log holds each QSO with the code of its band/mode: H 20 m CW, E 40 m SSB.
e2e_keys rig F1
e2e_wait_for rig "SAVE FILE  to disk"
e2e_keys rig DAY1 Enter
e2e_wait_for rig "FILE SAVED"
e2e_wait_file DAY1.FDD
for record in "H>K9XYZ<xxxx1" "E>W1AW<xxxxx2" "E>W9XYZ<xxxx3"; do
  grep -qF "$record" DAY1.FDD || e2e_fail "DAY1.FDD has no record $record: $(head -c 260 DAY1.FDD | tail -c 60)"
done

# Out through EXIT TO DOS: the polling stops and the radio is closed on the way.
e2e_wait_for rig "R E A D Y"
e2e_keys rig F3
e2e_wait_for rig "LOG OPTIONS"
e2e_keys rig 6
e2e_wait_for rig "MAIN MENU"
# A menu drops the keys typed while it is drawn: 7 again until EXIT TO DOS shows.
for _ in 1 2 3 4 5 6 7 8 9 10; do
  e2e_keys rig 7
  sleep 0.3
  e2e_screen rig | grep -qF "F10·EXIT TO DOS" && break
done
e2e_wait_for rig "F10·EXIT TO DOS"
e2e_keys rig F10
[ "$(e2e_status rig)" = 0 ] || e2e_fail "exit status $(e2e_status rig): $(head -c 3000 "$E2E_DIR/rig.stderr")"
[ ! -s "$E2E_DIR/rig.stderr" ] || e2e_fail "stderr: $(cat "$E2E_DIR/rig.stderr")"

# A radio that is not there: one line on stderr at start-up, and row 25 says so while the
# program runs without it.
rig_stop
e2e_run alone 40 25 tmux-256color bash -c 'exec "$0" --audio=none "$1" 2>"$2"' \
  "$binary" "--rig=2:127.0.0.1:$port" "$E2E_DIR/alone.stderr"
e2e_wait_for alone "Strike ANY key"
e2e_wait_at alone 25 1 "RIG NOT OPENED: IO error"
e2e_keys alone x
e2e_wait_for alone "MAIN MENU"
e2e_keys alone 3
e2e_wait_for alone "R E A D Y"
log_qso alone W1AW
e2e_expect_at alone 18 25 "    40    SSB  ║"
kill -TERM "$(e2e_pid alone)"
e2e_status alone >/dev/null
expected="qx0z: the radio of --rig=2:127.0.0.1:$port could not be opened (IO error); going on without it"
[ "$(cat "$E2E_DIR/alone.stderr")" = "$expected" ] || e2e_fail "stderr: $(cat "$E2E_DIR/alone.stderr")"
echo "PASS"
