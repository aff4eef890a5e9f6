#!/usr/bin/env bash
# The terminal resized under the about screen's slide, the LOG screen and SELECT
# BAND/MODE: grown, shrunk to 24 rows (rows 1 to 24 shown) and below (the request to
# enlarge, wrapped to the width),
# grown again and shaken by a burst of sizes, the screen comes back whole and centred
# each time, with the typed call, the cursor in its place and the band/mode cursor
# still blinking. Between the resizes of the slide the test paces itself with sleeps:
# nothing on the screen tells when the next one is due.
set -euo pipefail
binary=${1:?usage: resize.sh QX0Z_BINARY}
source "$(dirname "$0")/lib/tmux.bash"
e2e_init

# The about screen once its title has slid in.
about_screen=(
  "■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■"
  "■                                      ■"
  "■  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀  ■"
  "■         QX0Z - FIELD DAY LOG         ■"
  "■  ▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄  ■"
  "■   ∙∙∙∙ To HAM it may concern! ∙∙∙∙   ■"
  "■   I wrote this logger for my own     ■"
  "■   station, as none of the programs   ■"
  "■   I could find suited the way I      ■"
  "■   work a field day.  Use it freely   ■"
  "■   yourself, or pass it on to your    ■"
  "■   friends.  All you need is the      ■"
  "■  one program file, (QX0Z.EXE).  Log  ■"
  "■  files are created with (.FDD) ext.  ■"
  "■   Please do not pay money for it,    ■"
  "■   and do not put it in any set of    ■"
  "■   programs that is sold.  Have a     ■"
  "■   good field day, and 73!            ■"
  "■                       December 2026  ■"
  "■                     the qx0z author  ■"
  "■                              N0CALL  ■"
  "■            Strike ANY key            ■"
  "■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■"
  "" ""
)
# The LOG screen with K9XYZ typed; "@@@@@" stands for the clock, which keeps time.
log_screen=(
  '            "FIELD DAY LOG"'
  "╔══════════════════════════════════════╗"
  "║ F1·save     F2·band/mode     F3·opts ║"
  "╟──────────────────────────────────────╢"
  "║QSOs 160 80m 40m 20m 17m 15m 12m 10m  ║"
  "║    ┌───┬───┬───┬───┬───┬───┬───┬───┐ ║"
  "║ SSB│   │   │   │   │   │   │   │   │ ║"
  "║    ├───┼───┼═══┼───┼───┼───┼───┼───┤ ║"
  "║  CW│   │   │   │   │   │   │   │   │ ║"
  "║    └───┴───┴───┴───┴───┴───┴───┴───┘ ║"
  "║    ┌────┐      ┌─────┐        ┌────┐ ║"
  "║QSOs│    │   CDT│@@@@@│   SCORE│    │ ║"
  "║    └────┘      └─────┘        └────┘ ║"
  "║    ┌─────────┐ ┌───────────────────┐ ║"
  "║CALL│K9XYZ    │◄┤ *** R E A D Y *** │ ║"
  "║    └─────────┘ └───────────────────┘ ║"
  "╟──qso#──call───────cdt────band───mode─╢"
  "║                                      ║"
  "║                                      ║"
  "║                                      ║"
  "║                                      ║"
  "║                                      ║"
  "╚══════════════════════════════════════╝"
  " SPACE·clear call         ◄┘·DUPE CHECK"
  ""
)
# SELECT BAND/MODE; "@@@" is the cursor under 40 m SSB, shown or not as it blinks.
band_mode_screen=(
  ""
  ""
  ""
  '            "FIELD DAY LOG"'
  ""
  " ╔════════════════════════════════════╗"
  " ║          SELECT BAND/MODE          ║░"
  " ╟────────────────────────────────────╢░"
  " ║    160 80m 40m 20m 17m 15m 12m 10m ║░"
  " ║   ┌───┬───┬───┬───┬───┬───┬───┬───┐║░"
  " ║SSB│   │   │   │   │   │   │   │   │║░"
  " ║   ├───┼───┼@@@┼───┼───┼───┼───┼───┤║░"
  " ║ CW│   │   │   │   │   │   │   │   │║░"
  " ║   └───┴───┴───┴───┴───┴───┴───┴───┘║░"
  " ║┌──────────────────────────────────┐║░"
  " ║│ ↑ ← ↓ →·select    ◄┘·update/exit │║░"
  " ║└──────────────────────────────────┘║░"
  " ╚════════════════════════════════════╝░"
  "  ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"
  "" "" "" "" "" ""
)

blank() { [ -z "${1// /}" ]; }
trim() { printf '%s' "${1%"${1##*[! ]}"}"; }

# The grid's rows a pane of ROWS shows (24 of them on a 24-row pane, without the status
# line), and the pane's row (0-based) of the grid's first.
grid_rows() { if (($1 >= 25)); then echo 25; else echo 24; fi; }
grid_top() { echo $((($1 - $(grid_rows "$1")) / 2)); }

# One comparison of the whole pane against SCREEN, the 40 x 25 grid centred in a pane
# of COLS x ROWS; "@" matches whatever the pane holds. True when every row matches.
pane_matches() {
  local name=$1 cols=$2 rows=$3 screen=$4
  local -n expected=$screen
  local top left=$(((cols - 40) / 2)) shown lines r line want got i
  top=$(grid_top "$rows")
  shown=$(grid_rows "$rows")
  mapfile -t lines < <(e2e_screen "$name")
  [ "${#lines[@]}" -eq "$rows" ] || return 1
  for ((r = 0; r < rows; r++)); do
    line=${lines[r]}
    if ((r < top || r >= top + shown)); then
      blank "$line" || return 1
      continue
    fi
    blank "${line:0:left}" && blank "${line:left+40}" || return 1
    want=$(trim "${expected[r - top]}")
    got=$(trim "${line:left:40}")
    [ "${#got}" -eq "${#want}" ] || return 1
    for ((i = 0; i < ${#want}; i++)); do
      [ "${want:i:1}" = "@" ] || [ "${want:i:1}" = "${got:i:1}" ] || return 1
    done
  done
}

# expect_screen NAME COLS ROWS SCREEN: until the pane matches (the program redraws
# within a poll of its keyboard), or fail with the pane and the first wrong row.
expect_screen() {
  local name=$1 cols=$2 rows=$3 screen=$4
  local deadline=$((${EPOCHREALTIME%.*} + 10))
  until pane_matches "$@"; do
    if ((${EPOCHREALTIME%.*} >= deadline)); then
      e2e_dump "$name"
      e2e_fail "$name at $cols x $rows: the pane does not show $screen whole and centred"
    fi
    sleep 0.05
  done
  local size
  size=$(e2e_pane "$name" '#{pane_width}x#{pane_height}')
  [ "$size" = "${cols}x$rows" ] || e2e_fail "$name: pane is $size, expected ${cols}x$rows"
}

# expect_cursor NAME COLS ROWS ROW COL: the terminal's cursor shows at ROW, COL of the grid.
expect_cursor() {
  local name=$1 cols=$2 rows=$3
  local want="1 $(($5 - 1 + (cols - 40) / 2)) $(($4 - 1 + $(grid_top "$rows")))" got
  got=$(e2e_pane "$name" '#{cursor_flag} #{cursor_x} #{cursor_y}')
  [ "$got" = "$want" ] || e2e_fail "$name at $cols x $rows: cursor flag, x, y are \"$got\", expected \"$want\""
}

resize() { e2e_tmux resize-window -t "$1" -x "$2" -y "$3"; }

# too_small NAME COLS ROWS LINE...: until the pane shows only the request, wrapped as
# given, from its top left corner.
too_small() {
  local name=$1 cols=$2 rows=$3
  shift 3
  local -a request=("$@")
  local deadline=$((${EPOCHREALTIME%.*} + 10)) lines r ok
  for (( ; ; )); do
    mapfile -t lines < <(e2e_screen "$name")
    ok=1
    [ "${#lines[@]}" -eq "$rows" ] || ok=0
    for ((r = 0; ok && r < rows; r++)); do
      if ((r < ${#request[@]})); then
        [ "$(trim "${lines[r]}")" = "${request[r]}" ] || ok=0
      else
        blank "${lines[r]}" || ok=0
      fi
    done
    ((ok)) && return 0
    if ((${EPOCHREALTIME%.*} >= deadline)); then
      e2e_dump "$name"
      e2e_fail "$name at $cols x $rows: the pane does not show the request alone: ${request[*]}"
    fi
    sleep 0.05
  done
}

# wait_for_blink NAME COLS ROWS TEXT: the band/mode cursor under 40 m SSB shows TEXT.
wait_for_blink() {
  local r=$((12 + $(grid_top "$3"))) c=$((15 + ($2 - 40) / 2))
  local deadline=$((${EPOCHREALTIME%.*} + 5))
  until [ "$(e2e_text_at "$1" $r $c 3)" = "$4" ]; do
    if ((${EPOCHREALTIME%.*} >= deadline)); then
      e2e_dump "$1"
      e2e_fail "$1 at $2 x $3: the band/mode cursor never shows \"$4\""
    fi
    sleep 0.02
  done
}

# A burst of sizes faster than the program draws, ending at COLS x ROWS.
shake() {
  local name=$1 cols=$2 rows=$3 i
  for i in 0 1 2 3 4 5 6 7; do resize "$name" $((41 + i * 3)) $((25 + i % 4)); done
  resize "$name" 20 10
  resize "$name" "$cols" "$rows"
}

# The about screen redraws while its title slides in, between keys that nobody reads.
e2e_run s 40 25 tmux-256color "$binary" --audio=none
e2e_wait_for s "To HAM it may concern"
for size in "58 30" "30 20" "44 27"; do
  read -r cols rows <<<"$size"
  resize s "$cols" "$rows"
  sleep 0.3  # pacing, not waiting: the slide lasts about 4 s
done
expect_screen s 44 27 about_screen
resize s 40 25
expect_screen s 40 25 about_screen
e2e_keys s x
e2e_wait_for s "MAIN MENU"
e2e_keys s 3
e2e_wait_for s "R E A D Y"
e2e_keys s k9xyz
e2e_wait_for s "K9XYZ"

# LOG screen, editing a call: the cursor stands after it, at row 15, column 12.
for size in "40 25" "64 31" "41 26"; do
  read -r cols rows <<<"$size"
  resize s "$cols" "$rows"
  expect_screen s "$cols" "$rows" log_screen
  expect_cursor s "$cols" "$rows" 15 12
done
resize s 30 20
too_small s 30 20 "Please enlarge the terminal to" "40 x 24"
resize s 12 8
too_small s 12 8 "Please" "enlarge the" "terminal to" "40 x 24"
resize s 80 24
expect_screen s 80 24 log_screen
expect_cursor s 80 24 15 12
resize s 80 23
too_small s 80 23 "Please enlarge the terminal to 40 x 24"
resize s 52 29
expect_screen s 52 29 log_screen
expect_cursor s 52 29 15 12
shake s 40 25
expect_screen s 40 25 log_screen
expect_cursor s 40 25 15 12

# The program carried on: the call is still being edited and can be cleared.
e2e_keys s Space
e2e_wait_for s "CALL│         │◄┤ *** R E A D Y"

# SELECT BAND/MODE: its cursor blinks through every change of size.
e2e_keys s F2
e2e_wait_for s "SELECT BAND/MODE"
for size in "40 25" "70 33" "30 20" "80 24" "44 25" "shake"; do
  if [ "$size" = shake ]; then
    cols=46 rows=27
    shake s "$cols" "$rows"
  else
    read -r cols rows <<<"$size"
    resize s "$cols" "$rows"
  fi
  if ((cols < 40)); then
    too_small s "$cols" "$rows" "Please enlarge the terminal to" "40 x 24"
    continue
  fi
  expect_screen s "$cols" "$rows" band_mode_screen
  # Both phases of the blink come by within a cycle of 0.7 s.
  wait_for_blink s "$cols" "$rows" "═══"
  wait_for_blink s "$cols" "$rows" "───"
done

# Esc goes back to the LOG screen, drawn whole at the size the terminal has now.
e2e_keys s Escape
e2e_wait_for s "R E A D Y"
log_screen[14]="║CALL│         │◄┤ *** R E A D Y *** │ ║"
expect_screen s 46 27 log_screen
echo "PASS"
