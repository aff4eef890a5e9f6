#!/usr/bin/env bash
# PRINT LOG with the real binary: --printer=text:FILE appends the printout as UTF-8 with
# LF line ends, the same lines as the raw printout of --printer=FILE, and row 25 names the
# file in the colours of the screen under it; with no state set, row 25 has the main
# menu's own colours (black on white in B/W), not the terminal's default ones.
set -euo pipefail
binary=${1:?usage: print_text.sh QX0Z_BINARY}
source "$(dirname "$0")/lib/tmux.bash"
e2e_init
command -v python3 >/dev/null 2>&1 || { echo "SKIP: python3 is not installed"; exit 77; }

# The pane's row with its colours, as tmux tells them: an escape sequence only where the
# colours change from the cell before, trailing blanks kept.
coloured_row() { e2e_tmux capture-pane -e -N -p -t "$1" | sed -n "$2p"; }

e2e_run text 40 25 tmux-256color "$binary" --audio=none --printer=text:day1.txt
e2e_run raw 40 25 tmux-256color "$binary" --audio=none --printer=day1.prn
for s in text raw; do
  e2e_wait_for "$s" "Strike ANY key"
  e2e_keys "$s" x
  e2e_wait_for "$s" "MAIN MENU"
done

# Rows 19 to 25 of the main menu are its backdrop: row 25 in the colours of row 24.
[ "$(coloured_row text 25)" = "$(coloured_row text 24)" ] ||
  e2e_fail "row 25 of the main menu: $(coloured_row text 25 | cat -v), row 24: $(coloured_row text 24 | cat -v)"

for s in text raw; do
  e2e_press_until "$s" 3 "R E A D Y"
  for call in W1AW K9XYZ VE3ABC; do
    e2e_keys "$s" "$call" Enter
    e2e_wait_for "$s" "N E W"
    e2e_keys "$s" Enter
    e2e_wait_for "$s" "R E A D Y"
  done
  e2e_press_until "$s" F3 "LOG OPTIONS"
  e2e_press_until "$s" 6 "MAIN MENU"
  e2e_press_until "$s" 6 "SORT/PRINT"
  e2e_keys "$s" 1
done

e2e_wait_at text 25 1 "PRINTED TO FILE day1.txt"
e2e_wait_at raw 25 1 "PRINTED TO FILE day1.prn"
# The status takes the PRINT LOG menu's colours: no change of colour where row 25 begins.
row=$(coloured_row text 25)
[ "${row:0:24}" = "PRINTED TO FILE day1.txt" ] || e2e_fail "row 25 of PRINT LOG: $(cat -v <<<"$row")"

python3 - "$E2E_DIR/text.d/day1.txt" "$E2E_DIR/raw.d/day1.prn" <<'PY' || e2e_fail "the text printout"
import sys
text = open(sys.argv[1], "rb").read()
raw = open(sys.argv[2], "rb").read()
decoded = text.decode("utf-8")  # fails on anything that is not UTF-8
assert "\r" not in decoded, "a CR in the text printout"
assert decoded.count("\f") == raw.count(b"\f") > 0, "form feeds"
assert decoded == raw.decode("cp437").replace("\r\n", "\n"), "not the raw printout's lines"
assert "W1AW" in decoded and "─" in decoded
PY

# The status is gone after a few seconds.
deadline=$((${EPOCHREALTIME%.*} + 10))
while [ -n "$(e2e_text_at text 25 1 40 | tr -d ' ')" ]; do
  ((${EPOCHREALTIME%.*} < deadline)) || { e2e_dump text; e2e_fail "row 25 still names the file"; }
  sleep 0.1
done
echo "PASS"
