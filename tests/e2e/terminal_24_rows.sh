#!/usr/bin/env bash
# The real binary in an 80 x 24 pane, the size most terminal windows open at: rows 1 to 24
# of the screen, centred across the width, from the about screen through the main menu to
# a QSO logged and read back on the LOG screen, its key-help line on the pane's last row.
set -euo pipefail
binary=${1:?usage: terminal_24_rows.sh QX0Z_BINARY}
source "$(dirname "$0")/lib/tmux.bash"
e2e_init

# at ROW COL TEXT: TEXT at ROW, COL of the grid, which stands from the pane's column 21.
at() { e2e_expect_at p "$1" $(($2 + 20)) "$3"; }

e2e_run p 80 24 tmux-256color "$binary" --audio=none
e2e_wait_for p "Strike ANY key"
[ "$(e2e_pane p '#{pane_height}')" = 24 ] || e2e_fail "the pane is not 24 rows high"
at 1 1 "■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■"
at 4 1 "■         QX0Z - FIELD DAY LOG         ■"
at 22 1 "■            Strike ANY key            ■"
at 23 1 "■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■"
e2e_expect_blank p 24 1 80
for row in 1 12 23; do
  e2e_expect_blank p $row 1 20
  e2e_expect_blank p $row 61 20
done

e2e_keys p x
e2e_wait_for p "MAIN MENU"
at 5 13 '"FIELD DAY LOG"'
at 8 10 "║     MAIN MENU     ║░"
at 10 10 "║  → 1 PARAMETERS   ║░"
at 16 10 "║    7 EXIT TO DOS  ║░"

e2e_keys p 3
e2e_wait_for p "R E A D Y"
at 24 1 " SPACE·clear call         ◄┘·DUPE CHECK"
e2e_keys p k9xyz
e2e_wait_for p "CALL│K9XYZ"
e2e_keys p Enter
e2e_wait_for p "OK TO QSO"
at 24 18 "           ◄┘·LOG CALL"
e2e_keys p Enter
e2e_wait_for p "R E A D Y"
at 18 1 "║   1    K9XYZ"
at 18 29 "40    SSB  ║"
at 7 1 "║ SSB│   │   │  1│   │   │   │   │   │ ║"
at 12 1 "║QSOs│   1│   CDT│"
at 15 1 "║CALL│         │◄┤ *** R E A D Y *** │ ║"
at 23 1 "╚══════════════════════════════════════╝"
at 24 1 " SPACE·clear call         ◄┘·DUPE CHECK"
echo "PASS"
