#!/usr/bin/env bash
# The real binary in tmux: about screen, MAIN MENU at its rows and columns (in a 40 x 25
# pane, centred in a larger one that starts too small, and on an 8-colour terminal),
# Ctrl-C rejected, EXIT TO DOS, F10 with status 0 and the farewell left on the normal
# screen of a terminal given back as it was.
set -euo pipefail
binary=${1:?usage: main_menu.sh QX0Z_BINARY}
source "$(dirname "$0")/lib/tmux.bash"
e2e_init

# name, size, terminal type, offset of the 40 x 25 grid
e2e_run exact 40 25 tmux-256color "$binary" --audio=none
e2e_run small 30 20 screen-256color "$binary" --audio=none
e2e_run eight 40 25 linux "$binary" --audio=none
declare -A rowOffset=([exact]=0 [small]=2 [eight]=0) colOffset=([exact]=0 [small]=20 [eight]=0)

# Too small a terminal asks to be enlarged; the program carries on and shows itself when
# the terminal has grown.
e2e_wait_for small "Please enlarge"
e2e_tmux resize-window -t small -x 80 -y 30

for s in exact small eight; do
  r=${rowOffset[$s]} c=${colOffset[$s]}
  e2e_wait_for "$s" "Strike ANY key"
  e2e_expect_at "$s" $((r + 22)) $((c + 1)) "■            Strike ANY key            ■"
  e2e_expect_at "$s" $((r + 4)) $((c + 1)) "■         QX0Z - FIELD DAY LOG         ■"
done
e2e_expect_blank small 1 1 80
e2e_expect_blank small 10 1 20
e2e_expect_blank small 10 61 20

for s in exact small eight; do
  e2e_keys "$s" x
  e2e_wait_for "$s" "MAIN MENU"
done

menu=(
  "5 13 \"FIELD DAY LOG\""
  "7 10 ╔═══════════════════╗"
  "8 10 ║     MAIN MENU     ║░"
  "9 10 ╟───────────────────╢░"
  "10 10 ║  → 1 PARAMETERS   ║░"
  "11 10 ║    2 LOAD FILE    ║░"
  "12 10 ║    3 LOG          ║░"
  "13 10 ║    4 DISPLAY      ║░"
  "14 10 ║    5 SOUND        ║░"
  "15 10 ║    6 PRINT LOG    ║░"
  "16 10 ║    7 EXIT TO DOS  ║░"
  "17 10 ╚═══════════════════╝░"
  "18 11 ░░░░░░░░░░░░░░░░░░░░░"
)
for s in exact small eight; do
  r=${rowOffset[$s]} c=${colOffset[$s]}
  for entry in "${menu[@]}"; do
    read -r row col text <<<"$entry"
    e2e_expect_at "$s" $((r + row)) $((c + col)) "$text"
  done
done

# Ctrl-C is an ordinary, rejected key: the menu stays and the program runs on.
for s in exact small eight; do e2e_keys "$s" C-c 7; done
for s in exact small eight; do
  r=${rowOffset[$s]} c=${colOffset[$s]}
  e2e_wait_for "$s" "EXIT TO DOS            ║"
  e2e_wait_for "$s" "F10·EXIT TO DOS"
  e2e_expect_at "$s" $((r + 8)) $((c + 2)) "║            EXIT TO DOS            ║░"
  e2e_keys "$s" F10
done

farewell=(
  "█ █                                 █ █"
  "    █████████████     █████████████"
  "          ██             ██████████"
  "     ██               █████████████"
)
for s in exact small eight; do
  status=$(e2e_status "$s")
  [ "$status" = 0 ] || { e2e_dump "$s"; e2e_fail "$s: exit status $status, expected 0"; }
  e2e_expect_restored "$s"
  screen=$(e2e_screen "$s")
  for line in "${farewell[@]}"; do
    grep -qxF -- "$line" <<<"$screen" || { e2e_dump "$s"; e2e_fail "$s: farewell line \"$line\" missing"; }
  done
done
echo "PASS"
