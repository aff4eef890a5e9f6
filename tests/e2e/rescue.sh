#!/usr/bin/env bash
# Closing the terminal must not lose the log: SIGHUP writes RESCUE01.FDD, which LOAD FILE
# brings back; a second rescue (SIGTERM) takes RESCUE02.FDD and leaves the first alone,
# and SIGQUIT rescues the same way.
set -euo pipefail
binary=${1:?usage: rescue.sh QX0Z_BINARY}
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
source "$(dirname "$0")/lib/tmux.bash"
e2e_init
e2e_enter_field

start() {
  e2e_run "$1" 40 25 tmux-256color "$binary" --audio=none
  e2e_wait_for "$1" "Strike ANY key"
  e2e_keys "$1" x
  e2e_wait_for "$1" "MAIN MENU"
}

start first
e2e_keys first 3
e2e_wait_for first "R E A D Y"
e2e_keys first K9XYZ Enter
e2e_wait_for first "N E W   C A L L"
e2e_keys first Enter
e2e_wait_for first "   1"
e2e_expect_at first 18 10 "K9XYZ"
kill -HUP "$(e2e_pid first)"
[ "$(e2e_status first)" = 129 ] || e2e_fail "SIGHUP: exit status $(e2e_status first)"
e2e_expect_restored first
e2e_wait_for first "qx0z: the log was saved to RESCUE01.FDD"
[ "$(stat -c %s RESCUE01.FDD)" = 223 ] || e2e_fail "RESCUE01.FDD holds $(stat -c %s RESCUE01.FDD) bytes, expected 223"
first_bytes=$(md5sum <RESCUE01.FDD)

start second
e2e_keys second 2
e2e_wait_for second "LOAD FILE  from disk"
e2e_keys second RESCUE01 Enter
e2e_wait_for second "WILL BE LOST"
e2e_keys second Enter
e2e_wait_for second "FILE  LOADED"
e2e_keys second x
e2e_wait_for second "MAIN MENU"
e2e_keys second 3
e2e_wait_for second "R E A D Y"
e2e_expect_at second 18 10 "K9XYZ"
e2e_expect_at second 7 17 "1"
kill -TERM "$(e2e_pid second)"
[ "$(e2e_status second)" = 143 ] || e2e_fail "SIGTERM: exit status $(e2e_status second)"
e2e_wait_for second "qx0z: the log was saved to RESCUE02.FDD"
[ "$(md5sum <RESCUE01.FDD)" = "$first_bytes" ] || e2e_fail "RESCUE01.FDD was changed"

# Nothing to keep: no file.
start third
kill -HUP "$(e2e_pid third)"
e2e_status third >/dev/null
[ ! -e RESCUE03.FDD ] || e2e_fail "an empty log was rescued"

# SIGQUIT rescues like SIGTERM.
start fourth
e2e_keys fourth 3
e2e_wait_for fourth "R E A D Y"
e2e_keys fourth W1AW Enter
e2e_wait_for fourth "N E W   C A L L"
e2e_keys fourth Enter
e2e_wait_for fourth "   1    W1AW"
kill -QUIT "$(e2e_pid fourth)"
[ "$(e2e_status fourth)" = 131 ] || e2e_fail "SIGQUIT: exit status $(e2e_status fourth)"
e2e_expect_restored fourth
e2e_wait_for fourth "qx0z: the log was saved to RESCUE03.FDD"
echo "PASS"
