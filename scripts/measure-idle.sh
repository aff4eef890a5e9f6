#!/usr/bin/env bash
# Measures the real binary in tmux: how long the about screen's title takes to slide in,
# and, while a screen waits for a key, over SECONDS (default 20) on each screen, the CPU
# the program uses as a percentage of one core and how often it wakes up (voluntary and
# involuntary context switches of all its threads, from /proc). The screens: the MAIN
# MENU, PARAMETERS (its clock runs), the LIST OF LOG FILES (LOAD FILE, F3), the LOG
# screen with a full log loaded (9,997 QSOs from scripts/make-full-log.py) and SELECT
# BAND/MODE with its blinking cursor. --screens picks some of menu, params, list, log,
# bandmode (default all). Options for the program follow (default --audio=none; "--"
# for none at all).
# Usage: scripts/measure-idle.sh [--screens=LIST] [QX0Z_BINARY] [SECONDS] [OPTION...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
screens=menu,params,list,log,bandmode
case ${1:-} in --screens=*) screens=${1#--screens=}; shift ;; esac
binary=$(realpath "${1:-$here/build/qx0z}")
seconds=${2:-20}
shift $(($# < 2 ? $# : 2))
source "$here/scripts/lib-measure.bash"
measure_setup 9997 "$@"

# Over every thread of process $1: "NS SWITCHES", the scheduler's nanoseconds on the CPU
# and the context switches, voluntary and involuntary, each one a wake-up.
cpu_and_switches() {
  local task ns switches=0 total=0 key value _
  for task in /proc/"$1"/task/*; do
    read -r ns _ <"$task/schedstat" 2>/dev/null || continue
    total=$((total + ns))
    while read -r key value; do
      case $key in voluntary_ctxt_switches: | nonvoluntary_ctxt_switches:) switches=$((switches + value)) ;; esac
    done <"$task/status"
  done
  echo "$total $switches"
}

# The targets of a screen that waits for a key with nothing of its own to draw often
# (the band/mode screen draws its blink and has none).
max_cpu_percent=0.05
max_wakeups=5

# measure KEY TITLE [none]: the program's CPU and wake-ups over $seconds on the screen
# it shows, against the targets unless the third argument is "none".
measure() {
  [[ ",$screens," == *",$1,"* ]] || return 0
  local ns0 sw0 ns1 sw1 wall0 wall1
  read -r ns0 sw0 < <(cpu_and_switches "$pid")
  wall0=$EPOCHREALTIME
  sleep "$seconds"
  read -r ns1 sw1 < <(cpu_and_switches "$pid")
  wall1=$EPOCHREALTIME
  awk -v what="$2" -v n=$((ns1 - ns0)) -v s=$((sw1 - sw0)) -v w0="$wall0" -v w1="$wall1" \
    -v targets="${3:-}" -v cpu="$max_cpu_percent" -v wakeups="$max_wakeups" \
    'BEGIN { p = 100 * n / 1e9 / (w1 - w0); r = s / (w1 - w0)
             verdict = targets == "none" ? "" : (p < cpu && r <= wakeups ? "  within the targets" : "  OVER THE TARGETS")
             printf "idle at %-22s %.4f %% of one core, %.2f wake-ups a second over %.1f s (%.2f ms on the CPU, %d wake-ups)%s\n",
               what ":", p, r, w1 - w0, n / 1e6, s, verdict }'
}

e2e_run idle 40 25 tmux-256color "$binary" "${options[@]}"
e2e_wait_for idle "To HAM it may concern" 20
slide_start=$EPOCHREALTIME
e2e_wait_for idle "Strike ANY key" 20
slide_end=$EPOCHREALTIME
awk -v a="$slide_start" -v b="$slide_end" \
  'BEGIN { printf "about screen: %.2f s from the notice to \"Strike ANY key\" (polled every 0.05 s)\n", b - a }'
e2e_keys idle x
e2e_wait_for idle "MAIN MENU"
pid=$(e2e_pid idle)
measure menu "MAIN MENU"

e2e_keys idle 1
e2e_wait_for idle "enter your"
measure params "PARAMETERS"
e2e_keys idle Escape
e2e_wait_for idle "║     MAIN MENU     ║"

e2e_keys idle 2
e2e_wait_for idle "LOAD FILE  from disk"
e2e_keys idle F3
e2e_wait_for idle "Strike any key to return"
e2e_expect_at idle 8 1 "FULL    .FDD"
measure list "LIST OF LOG FILES"
e2e_keys idle x
e2e_wait_for idle "LOAD FILE  from disk"
e2e_keys idle FULL Enter
e2e_wait_for idle "WILL BE LOST"
e2e_keys idle Enter
e2e_wait_for idle "FILE  LOADED"
e2e_keys idle x
e2e_wait_for idle "║     MAIN MENU     ║"

e2e_keys idle 3
e2e_wait_for idle "R E A D Y"
e2e_expect_at idle 12 7 "9997"
measure log "LOG screen"

e2e_keys idle F2
e2e_wait_for idle "SELECT BAND/MODE"
measure bandmode "SELECT BAND/MODE" none
