#!/usr/bin/env bash
# A terminal that cannot place the cursor (TERM=dumb), and a terminal type terminfo does
# not know: one line that says the program did not start, why and what to type instead,
# exit status 1, nothing drawn, nothing left in the folder (no journal), and the terminal
# left as it was.
set -euo pipefail
binary=${1:?usage: refused_terminal.sh QX0Z_BINARY}
source "$(dirname "$0")/lib/tmux.bash"
e2e_init

declare -A expected=(
  [dumb]='qx0z: not started: the terminal type "dumb" cannot place the cursor; start it in a terminal window such as xterm, with TERM set to its type (TERM=xterm-256color)'
  [qx0z-no-such-terminal]='qx0z: not started: the terminal type "qx0z-no-such-terminal" is unknown to terminfo; set TERM to a type that terminfo knows, such as TERM=xterm-256color'
)
# Wide enough that the line does not wrap.
for t in "${!expected[@]}"; do e2e_run "$t" 200 24 "$t" "$binary" --audio=none; done
for t in "${!expected[@]}"; do
  status=$(e2e_status "$t")
  [ "$status" = 1 ] || { e2e_dump "$t"; e2e_fail "$t: exit status $status, expected 1"; }
  mapfile -t lines < <(e2e_screen "$t")
  [ "${lines[0]}" = "${expected[$t]}" ] || { e2e_dump "$t"; e2e_fail "$t: first line \"${lines[0]}\""; }
  for ((r = 1; r < ${#lines[@]}; r++)); do
    [ -z "${lines[r]// /}" ] || { e2e_dump "$t"; e2e_fail "$t: more than one line"; }
  done
  e2e_expect_restored "$t"
  left=$(ls -A "$E2E_DIR/$t.d")
  [ -z "$left" ] || e2e_fail "$t: the refused start left $left"
done
echo "PASS"
