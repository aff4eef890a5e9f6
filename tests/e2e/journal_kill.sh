#!/usr/bin/env bash
# A power cut at any moment loses nothing that the LOG screen showed: the real binary logs
# QSOs and is killed with SIGKILL at a random moment, again and again in one folder. After
# every restart each QSO whose line had appeared on the LOG screen is back, none is there
# twice and none was invented; SAVE FILE writes them, and at the end LOAD FILE reads them.
#
#   journal_kill.sh QX0Z_BINARY [SHARD]
# QX0Z_KILLS (default 10) sets the number of kills; SHARD only varies the random seed, so
# that the suite runs several of these side by side. QX0Z_KILL_SEED repeats a run.
set -euo pipefail
binary=${1:?usage: journal_kill.sh QX0Z_BINARY [SHARD]}
shard=${2:-1}
kills=${QX0Z_KILLS:-10}
source "$(dirname "$0")/lib/tmux.bash"
e2e_init
seed=${QX0Z_KILL_SEED:-$((shard * 7919 + $$))}
RANDOM=$seed
echo "journal_kill: shard $shard, $kills kills, seed $seed"
export E2E_FOLDER="$E2E_DIR/field"
mkdir -p "$E2E_FOLDER"

declare -A confirmed=()  # calls whose line appeared on the LOG screen
declare -A sent=()       # calls typed, confirmed or not
serial=0

alive() { kill -0 "$1" 2>/dev/null; }

# until_shown NAME PID TEXT: 0 once TEXT is on the pane, 1 once the program is gone.
until_shown() {
  local deadline=$((${EPOCHREALTIME%.*} + 20))
  until e2e_screen "$1" | grep -qF -- "$3"; do
    alive "$2" || return 1
    ((${EPOCHREALTIME%.*} < deadline)) || { e2e_dump "$1"; e2e_fail "$1: \"$3\" did not appear"; }
    sleep 0.02
  done
}

# Sets `call` to K0AAA, K0AAB, ...: a new one for each QSO over the whole run.
next_call() {
  local n=$serial letters=ABCDEFGHIJKLMNOPQRSTUVWXYZ
  serial=$((serial + 1))
  call=$(printf 'K%dA%s%s' $((n / 676 % 10)) "${letters:n / 26 % 26:1}" "${letters:n % 26:1}")
}


# start NAME: from the first screen to the main menu, through the recovery box when one
# comes; prints the QSO count the box gave, or nothing.
start() {
  local name=$1 count=""
  e2e_run "$name" 40 25 tmux-256color "$binary" --audio=none
  e2e_wait_for "$name" "Strike ANY key"
  e2e_keys "$name" x
  local deadline=$((${EPOCHREALTIME%.*} + 20))
  while :; do
    local screen
    screen=$(e2e_screen "$name")
    if grep -qF "LOG RECOVERED" <<<"$screen"; then
      count=$(grep -oE '[0-9]+ QSOs?' <<<"$screen" | grep -oE '[0-9]+' || true)
      e2e_keys "$name" x
      e2e_wait_for "$name" "MAIN MENU"
      break
    fi
    grep -qF "MAIN MENU" <<<"$screen" && break
    ((${EPOCHREALTIME%.*} < deadline)) || { e2e_dump "$name"; e2e_fail "$name: neither the box nor the menu"; }
    sleep 0.02
  done
  echo "$count"
}

# The calls of a log file, one per line, in the file's order.
calls_in() { python3 -c '
import sys
line = open(sys.argv[1], "rb").read().split(b"\r")[0]
for p in range(200, len(line) - 19, 20):
    rec = line[p:p + 20]
    print(rec[2:rec.index(b"<")].decode())
' "$1"; }

# save NAME FILE: SAVE FILE from the LOG screen, replacing FILE.FDD when it is there.
save() {
  e2e_press_until "$1" F1 "SAVE FILE  to disk"
  # The dialog offers the last name: clear it first.
  e2e_keys "$1" BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
  e2e_keys "$1" "$2" Enter
  local deadline=$((${EPOCHREALTIME%.*} + 20))
  until e2e_screen "$1" | grep -qF "R E A D Y"; do
    if e2e_screen "$1" | grep -qF "FILE ALREADY EXISTS"; then e2e_keys "$1" Enter; fi
    ((${EPOCHREALTIME%.*} < deadline)) || { e2e_dump "$1"; e2e_fail "$1: the save did not come back to LOG"; }
    sleep 0.05
  done
}

# check NAME COUNT: the log holds every confirmed call, each once, and only calls sent.
check() {
  local name=$1 count=$2
  save "$name" CHECK
  local -A seen=()
  local call n=0
  while read -r call; do
    [ -n "${sent[$call]:-}" ] || e2e_fail "$name: $call was never typed"
    [ -z "${seen[$call]:-}" ] || e2e_fail "$name: $call is in the log twice"
    seen[$call]=1
    n=$((n + 1))
  done < <(calls_in "$E2E_FOLDER/CHECK.FDD")
  for call in "${!confirmed[@]}"; do
    [ -n "${seen[$call]:-}" ] || e2e_fail "$name: $call was shown on the LOG screen but is lost"
  done
  [ -z "$count" ] || [ "$count" = "$n" ] || e2e_fail "$name: the box said $count QSOs, the log holds $n"
  # What was there but never shown is kept from now on, like the rest.
  for call in "${!seen[@]}"; do confirmed[$call]=1; done
}

for round in $(seq 1 "$kills"); do
  name=k$round
  count=$(start "$name")
  pid=$(e2e_pid "$name")
  e2e_press_until "$name" 3 "R E A D Y"
  check "$name" "$count"

  # Log QSOs until the kill comes, somewhere between 0 and 2.5 s from now.
  delay=$(printf '0.%03d' $((RANDOM % 1000)))
  [ $((RANDOM % 2)) = 0 ] || delay=$(awk -v d="$delay" 'BEGIN { print d + 1 + (d * 0.5) }')
  (sleep "$delay" && kill -KILL "$pid") &
  killer=$!
  while alive "$pid"; do
    next_call
    sent[$call]=1
    e2e_keys "$name" "$call" Enter
    until_shown "$name" "$pid" "N E W   C A L L" || break
    e2e_keys "$name" Enter
    until_shown "$name" "$pid" "   $call " || break
    # Captured while the program still ran: the line was on the screen.
    screen=$(e2e_screen "$name")
    grep -qF " $call " <<<"$screen" && confirmed[$call]=1
  done
  wait "$killer" || true
  e2e_wait_gone "$pid" 10
  e2e_tmux kill-session -t "$name"
  [ -z "${QX0Z_KILL_VERBOSE:-}" ] || echo "round $round: killed after $delay s, ${#confirmed[@]} QSOs kept, $serial typed"
done

# One more start: everything is back, and the log file loads.
count=$(start last)
e2e_press_until last 3 "R E A D Y"
check last "$count"
e2e_press_until last F3 "LOG OPTIONS"
e2e_press_until last 6 "1 PARAMETERS"
e2e_press_until last 2 "LOAD FILE  from disk"
e2e_keys last BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
e2e_keys last CHECK Enter
e2e_wait_for last "WILL BE LOST"
e2e_keys last Enter
e2e_wait_for last "FILE  LOADED"
e2e_press_until last x "1 PARAMETERS"
e2e_press_until last 3 "R E A D Y"
total=$(e2e_text_at last 12 6 6 | tr -dc '0-9')
[ "$total" = "${#confirmed[@]}" ] || e2e_fail "after LOAD FILE the total is $total, expected ${#confirmed[@]}"
echo "PASS: $kills kills, ${#confirmed[@]} QSOs shown and kept, $serial typed"
