#!/usr/bin/env bash
# Keys typed while the terminal is too small reach no screen: on the main menu, with the
# arrow moved to LOG, the pane shrinks to 80 x 20 and takes digits, Enter, Esc, F10 and
# keypad Enter; grown again, the main menu is back as it was, and takes keys again. The
# same for the LOG screen, whose clock goes on meanwhile.
set -euo pipefail
binary=${1:?usage: too_small_keys.sh QX0Z_BINARY}
source "$(dirname "$0")/lib/tmux.bash"
e2e_init

resize() { e2e_tmux resize-window -t s -x "$1" -y "$2"; }

# type_blind KEY...: each key typed while the request shows. Nothing on the screen tells
# when the program has read them, so the test paces itself: half a second is many times
# the time the program takes to read a key.
type_blind() {
  local key
  for key in "$@"; do e2e_keys s "$key"; done
  sleep 0.5
}

e2e_run s 80 25 tmux-256color "$binary" --audio=none
e2e_wait_for s "Strike ANY key"
e2e_keys s x
e2e_wait_for s "MAIN MENU"
e2e_keys s Down Down
e2e_wait_for s "→ 3 LOG"
menu=$(e2e_screen s)

resize 80 20
e2e_wait_for s "Please enlarge the terminal to 40 x 24"
type_blind 7 Enter 1 KPEnter F10 x
type_blind Escape
resize 80 25
e2e_wait_for s "MAIN MENU"
[ "$(e2e_screen s)" = "$menu" ] || { e2e_dump s; e2e_fail "the main menu did not come back as it was"; }

# The menu takes keys again: Enter opens the marked LOG.
e2e_keys s Enter
e2e_wait_for s "R E A D Y"
e2e_keys s w1aw
e2e_wait_for s "CALL│W1AW"

resize 80 20
e2e_wait_for s "Please enlarge the terminal to 40 x 24"
type_blind Space Enter k F1 F3
type_blind Escape
resize 80 25
e2e_wait_for s "CALL│W1AW     │◄┤ *** R E A D Y *** │"
e2e_expect_at s 12 21 "║QSOs│    │   CDT│"
echo "PASS"
