#!/usr/bin/env bash
# Every way out gives the terminal back: SIGTERM, SIGHUP, SIGINT and SIGQUIT end the program with
# 128 + signal, a crash signal ends it by that signal, and a pane closed under it (the
# terminal gone away) ends it instead of leaving it spinning.
set -euo pipefail
binary=${1:?usage: terminal_ways_out.sh QX0Z_BINARY}
source "$(dirname "$0")/lib/tmux.bash"
e2e_init

# session, signal, expected status
cases=("term TERM 143" "hup HUP 129" "int INT 130" "quit QUIT 131" "segv SEGV 139")
for c in "${cases[@]}" "gone - -"; do
  read -r name _ _ <<<"$c"
  e2e_run "$name" 40 25 tmux-256color "$binary" --audio=none
done
for c in "${cases[@]}" "gone - -"; do
  read -r name _ _ <<<"$c"
  e2e_wait_for "$name" "Strike ANY key"
  e2e_keys "$name" x
  e2e_wait_for "$name" "MAIN MENU"
done

for c in "${cases[@]}"; do
  read -r name signal _ <<<"$c"
  kill -s "$signal" "$(e2e_pid "$name")"
done
for c in "${cases[@]}"; do
  read -r name signal expected <<<"$c"
  status=$(e2e_status "$name")
  [ "$status" = "$expected" ] || { e2e_dump "$name"; e2e_fail "SIG$signal: exit status $status, expected $expected"; }
  e2e_expect_restored "$name"
done

pid=$(e2e_pid gone)
e2e_tmux kill-pane -t gone
e2e_wait_gone "$pid" 10
echo "PASS"
