#!/usr/bin/env bash
# The keypad, which the program switches to application mode, in tmux panes whose
# terminal types lack its keys (tmux's and GNU screen's) and in one that has them
# (xterm's, and the VT100's, which names the keypad's digits F5 to F10): keypad Enter
# takes the marked main-menu item, the keypad's digits type into the call, keypad Enter
# checks and logs it.
set -euo pipefail
binary=${1:?usage: keypad.sh QX0Z_BINARY}
source "$(dirname "$0")/lib/tmux.bash"
e2e_init

terms=(tmux-256color screen-256color xterm-256color vt100)
for t in "${terms[@]}"; do e2e_run "$t" 40 25 "$t" "$binary" --audio=none; done
for t in "${terms[@]}"; do
  e2e_wait_for "$t" "Strike ANY key"
  e2e_keys "$t" KPEnter
  e2e_wait_for "$t" "MAIN MENU"
  e2e_keys "$t" Down Down
  e2e_wait_for "$t" "→ 3 LOG"
  e2e_keys "$t" KPEnter
  e2e_wait_for "$t" "R E A D Y"
  e2e_keys "$t" w KP1 a w
  e2e_wait_for "$t" "CALL│W1AW"
  e2e_keys "$t" KP0 KP2 KP3 KP4 KP5
  e2e_wait_for "$t" "CALL│W1AW02345"
  e2e_keys "$t" BSpace BSpace BSpace BSpace BSpace
  e2e_wait_for "$t" "CALL│W1AW     "
  e2e_keys "$t" KPEnter
  e2e_wait_for "$t" "OK TO QSO"
  e2e_keys "$t" KPEnter
  e2e_wait_for "$t" "R E A D Y"
  e2e_expect_at "$t" 18 1 "║   1    W1AW"
done
echo "PASS"
