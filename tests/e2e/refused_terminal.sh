#!/usr/bin/env bash
# A terminal that cannot place the cursor (TERM=dumb), and a terminal type terminfo does
# not know: one line that names the problem, exit status 1, nothing drawn, and the
# terminal left as it was.
set -euo pipefail
binary=${1:?usage: refused_terminal.sh QX0Z_BINARY}
source "$(dirname "$0")/lib/tmux.bash"
e2e_init

declare -A expected=(
  [dumb]='qx0z: the terminal type "dumb" cannot place the cursor'
  [qx0z-no-such-terminal]='qx0z: the terminal type "qx0z-no-such-terminal" is unknown to terminfo'
)
for t in "${!expected[@]}"; do e2e_run "$t" 80 24 "$t" "$binary" --audio=none; done
for t in "${!expected[@]}"; do
  status=$(e2e_status "$t")
  [ "$status" = 1 ] || { e2e_dump "$t"; e2e_fail "$t: exit status $status, expected 1"; }
  mapfile -t lines < <(e2e_screen "$t")
  [ "${lines[0]}" = "${expected[$t]}" ] || { e2e_dump "$t"; e2e_fail "$t: first line \"${lines[0]}\""; }
  for ((r = 1; r < ${#lines[@]}; r++)); do
    [ -z "${lines[r]// /}" ] || { e2e_dump "$t"; e2e_fail "$t: more than one line"; }
  done
  e2e_expect_restored "$t"
done
echo "PASS"
