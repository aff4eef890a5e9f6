#!/usr/bin/env bash
# With --rig in an 80 x 24 pane, the panel beside the screen follows the radio behind
# rigctld (Hamlib's dummy radio): the screen stands at the pane's left edge, the panel's
# line names the frequency and mode and the band/mode the log takes, or why the log does
# not follow it, or that the radio is lost, which goes on top in the warning colours.
set -euo pipefail
binary=${1:?usage: rig_panel.sh QX0Z_BINARY}
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
source "$(dirname "$0")/lib/tmux.bash"
source "$(dirname "$0")/lib/rig.bash"
e2e_init
rig_init
e2e_enter_field
rig_start

# panel_at ROW TEXT: TEXT on the panel's line ROW, which starts at the pane's column 42.
panel_at() { e2e_wait_at p "$1" 42 "$2" 10; }

radio F 14025000 M CW 500
e2e_run p 80 24 tmux-256color bash -c 'exec "$0" --audio=none "$1" 2>"$2"' \
  "$binary" "--rig=2:127.0.0.1:$port" "$E2E_DIR/p.stderr"
e2e_wait_for p "Strike ANY key"
panel_at 1 "RIG 14.025 MHz CW, 20 CW"
e2e_keys p x
e2e_wait_for p "MAIN MENU"
e2e_keys p 3
e2e_wait_for p "R E A D Y"
e2e_expect_at p 2 1 "╔══════════════════════════════════════╗"
e2e_expect_at p 24 1 " SPACE·clear call         ◄┘·DUPE CHECK"
e2e_expect_blank p 2 41 40

radio F 7150000 M LSB 2400
panel_at 1 "RIG 7.150 MHz LSB, 40 SSB"
radio F 50125000 M USB 2400
panel_at 1 "RIG 50.125 MHz: not a band of the log"
panel_at 2 "THE LOG KEEPS ITS BAND/MODE"

rig_stop
panel_at 1 "RIG LOST: THE RADIO DOES NOT ANSWER"
e2e_expect_blank p 2 41 40
# In B/W the LOG screen is white on black, and the warning its colours turned around,
# from the panel's first column on.
line=$(e2e_tmux capture-pane -p -e -t p | sed -n 1p)
[[ $line == *$'\e[30m\e[47m RIG LOST'* ]] || e2e_fail "the lost radio's line is not black on white: $(printf %q "$line")"
[ ! -s "$E2E_DIR/p.stderr" ] || e2e_fail "stderr: $(cat "$E2E_DIR/p.stderr")"
echo "PASS"
