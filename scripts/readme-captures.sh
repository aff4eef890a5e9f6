#!/usr/bin/env bash
# Takes the screen pictures of README.md from the real program: runs qx0z in a 40 x 25
# tmux pane, drives it to each screen, and writes each capture between its markers
# <!-- capture:NAME --> and <!-- /capture --> in README.md. Run it again after a screen
# changes. With --check it changes nothing and fails when README.md is not up to date.
# Last argument: the qx0z binary (default: build it and use build/qx0z).
#
# The pictures do not depend on the hour they are taken at: the run sets the program's
# own clock to 14:07 on the PARAMETERS screen before it logs anything (the machine's
# clock is left alone). They do not show colours or blinking.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
readme="$repo/README.md"
check=false
if [ "${1-}" = --check ]; then
  check=true
  shift
fi
if [ $# -ge 1 ]; then
  binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
else
  bash "$repo/scripts/build.sh" >&2
  binary="$repo/build/qx0z"
fi
[ -x "$binary" ] || { echo "readme-captures: no program at $binary" >&2; exit 1; }

command -v tmux >/dev/null 2>&1 || { echo "readme-captures: needs tmux (scripts/bootstrap.sh installs it)" >&2; exit 1; }
source "$repo/tests/e2e/lib/tmux.bash"
e2e_init
captures="$E2E_DIR/captures"
mkdir -p "$captures"
pane=readme
"$binary" --help >"$captures/help"

# settle: until the pane has stayed the same for 0.3 s, so that the program has drawn
# everything and waits for a key (the screens drop keys typed while they draw).
settle() {
  local deadline=$((${EPOCHREALTIME%.*} + 20)) before after
  before=$(e2e_screen "$pane")
  while :; do
    sleep 0.3
    after=$(e2e_screen "$pane")
    [ "$after" = "$before" ] && return 0
    ((${EPOCHREALTIME%.*} < deadline)) || { e2e_dump "$pane"; e2e_fail "the screen did not settle"; }
    before=$after
  done
}

# see TEXT: wait until TEXT is on the pane and the program waits for a key.
see() {
  e2e_wait_for "$pane" "$1"
  settle
}

# press KEY [COUNT]: send a tmux key name (or text) COUNT times.
press() {
  local key=$1 count=${2:-1} i
  for ((i = 0; i < count; i++)); do e2e_keys "$pane" "$key"; done
}

# capture NAME: the pane as it is now, trailing blanks trimmed by tmux.
capture() { e2e_screen "$pane" >"$captures/$1"; }

# set_clock HOUR MINUTE SHOWN: on PARAMETERS, from the year's line, the clock stepped from
# what it reads to HOUR:MINUTE, until SHOWN is on the screen.
set_clock() {
  local now hour minute
  press Down
  see "set time"
  press Left
  see "minute"
  now=$(e2e_text_at "$pane" 12 10 5)
  [[ $now =~ ^([0-9][0-9]):([0-9][0-9])$ ]] || { e2e_dump "$pane"; e2e_fail "no clock at row 12: '$now'"; }
  hour=$((10#${BASH_REMATCH[1]})) minute=$((10#${BASH_REMATCH[2]}))
  press Left $((($1 - hour + 24) % 24))
  press Right $((($2 - minute + 60) % 60))
  e2e_wait_for "$pane" "$3"
}

# Started in the scratch folder, so that nothing the program writes lands in the tree.
cd "$E2E_DIR"
export E2E_FOLDER=$E2E_DIR
e2e_run "$pane" 40 25 tmux-256color "$binary" --audio=none

see "Strike ANY key"
press x
see "7 EXIT TO DOS"
capture main-menu

# PARAMETERS: type the own call, step the year to 2026, set the program's clock to
# 14:07, go back to CALL, capture, commit with F1.
press 1
see "F1·update/exit"
press N0CALL
e2e_wait_for "$pane" "CALL····N0CALL"
press Down
see "increase"
press Right 33
e2e_wait_for "$pane" "YEAR······2026"
set_clock 14 7 "TIME··14:07:00"
press Up 2
see "callsign"
capture parameters
press F1
see "7 EXIT TO DOS"

# LOG: log W1AW and K9XYZ, then check W1AW again: a dupe on 40 m SSB.
press 3
see "R E A D Y"
for call in W1AW K9XYZ; do
  press "$call"
  e2e_wait_for "$pane" "CALL│$call "
  press Enter
  see "OK TO QSO"
  press Enter
  see "R E A D Y"
done
press W1AW
e2e_wait_for "$pane" "CALL│W1AW "
press Enter
see "D U P E"
capture log-dupe

# For the sample summary: the EMERGENCY PWR claim on PARAMETERS, then the log saved as
# TOUR.FDD from the LOG screen.
press Escape
see "R E A D Y"
press F3
see "LOG OPTIONS"
press 6
see "7 EXIT TO DOS"
press 1
see "F1·update/exit"
press Down 6
see "Y or N"
press Y
e2e_wait_for "$pane" "EMERGENCY PWR··Y"
press F1
see "7 EXIT TO DOS"
press 3
see "R E A D Y"
press F1
see "SAVE FILE"
press TOUR
e2e_wait_for "$pane" "FILENAME: TOUR"
press Enter
see "R E A D Y"

# Out the way an operator leaves: LOG OPTIONS, MAIN MENU, EXIT TO DOS.
press F3
see "LOG OPTIONS"
press 6
see "7 EXIT TO DOS"
press 7
see "F10·EXIT TO DOS"
press F10
status=$(e2e_status "$pane")
[ "$status" = 0 ] || { e2e_dump "$pane"; e2e_fail "qx0z ended with status $status"; }
"$binary" --summary=TOUR.FDD >"$captures/summary"

# Today's rules, in a folder of their own: the year stepped to 2026, the clock set to
# 18:15 (UTC), class 2A in CT; then W1AW checked on 6 m DG and its exchange typed.
mkdir "$E2E_DIR/current"
cd "$E2E_DIR/current"
export E2E_FOLDER=$E2E_DIR/current
pane=current
e2e_run "$pane" 40 25 tmux-256color "$binary" --rules=current --audio=none
see "Strike ANY key"
press x
see "7 EXIT TO DOS"
press 1
see "F1·update/exit"
press N0CALL
e2e_wait_for "$pane" "CALL····N0CALL"
press Down
see "increase"
year=$(e2e_text_at "$pane" 11 14 4)
if ((10#$year < 2026)); then press Right $((2026 - 10#$year)); else press Left $((10#$year - 2026)); fi
e2e_wait_for "$pane" "YEAR······2026"
set_clock 18 15 "UTC···18:15:00"
press Down
see "letter A-F"
press Right
e2e_wait_for "$pane" "CLASS·······2A"
press Down
see "section"
press CT
e2e_wait_for "$pane" "SECTION·····CT"
press Down 2
see "increase"
press Right 2
e2e_wait_for "$pane" "( 200 )"
capture current-parameters
press F1
see "7 EXIT TO DOS"
press 3
see "R E A D Y"
press F2
see "SELECT BAND/MODE"
press Right 4
press Down 2
press Enter
see "R E A D Y"
press W1AW
e2e_wait_for "$pane" "CALL│W1AW "
press Enter
see "OK TO QSO"
press "2A CT"
e2e_wait_for "$pane" "EXCH│2A CT"
settle
capture current-log

# Each capture replaces what stands between its markers, inside a text fence.
target="$E2E_DIR/README.md"
cp "$readme" "$target"
names=()
for file in "$captures"/*; do
  name=$(basename "$file")
  names+=("$name")
  grep -qxF "<!-- capture:$name -->" "$target" || e2e_fail "README.md has no marker <!-- capture:$name -->"
  awk -v name="$name" -v file="$file" '
    $0 == "<!-- capture:" name " -->" {
      print
      print "```text"
      while ((getline line < file) > 0) print line
      print "```"
      skipping = 1
      next
    }
    skipping && $0 == "<!-- /capture -->" { skipping = 0 }
    !skipping { print }
    END { if (skipping) exit 1 }
  ' "$target" >"$target.new" || e2e_fail "README.md: <!-- capture:$name --> has no <!-- /capture --> after it"
  mv "$target.new" "$target"
done
if $check; then
  diff -u "$readme" "$target" || e2e_fail "README.md captures are out of date: run scripts/readme-captures.sh"
  echo "readme-captures: README.md is up to date"
else
  cat "$target" >"$readme"
  echo "readme-captures: ${names[*]} written into README.md"
fi
