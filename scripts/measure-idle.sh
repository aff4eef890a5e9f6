#!/usr/bin/env bash
# Measures the real binary in tmux: how long the about screen's title takes to slide in,
# and the CPU the program uses while a screen waits for a key, as a percentage of one
# core over SECONDS (default 10) on each screen: the MAIN MENU, the LIST OF LOG FILES
# (LOAD FILE, F3), the LOG screen with a full log loaded (9,997 QSOs from
# scripts/make-full-log.py) and SELECT BAND/MODE with its blinking cursor. --screens
# picks some of menu, list, log, bandmode (default all). Options for the program follow
# (default --audio=none; "--" for none at all).
# Usage: scripts/measure-idle.sh [--screens=LIST] [QX0Z_BINARY] [SECONDS] [OPTION...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
screens=menu,list,log,bandmode
case ${1:-} in --screens=*) screens=${1#--screens=}; shift ;; esac
binary=$(realpath "${1:-$here/build/qx0z}")
seconds=${2:-10}
shift $(($# < 2 ? $# : 2))
source "$here/scripts/lib-measure.bash"
measure_setup 9997 "$@"

# utime + stime in clock ticks, and the scheduler's nanoseconds on the CPU.
cpu_ticks() {
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }  # the fields after the command name
  read -r -a f <<<"$stat"
  echo $((f[11] + f[12]))  # fields 14 and 15 of the whole line
}
cpu_ns() { read -r ns _ <"/proc/$1/schedstat" && echo "$ns"; }

# measure KEY TITLE: the program's CPU over $seconds on the screen it shows now.
measure() {
  [[ ",$screens," == *",$1,"* ]] || return 0
  local ticks0 ticks1 ns0 ns1 wall0 wall1 hz
  hz=$(getconf CLK_TCK)
  ticks0=$(cpu_ticks "$pid")
  ns0=$(cpu_ns "$pid" 2>/dev/null || echo "")
  wall0=$EPOCHREALTIME
  sleep "$seconds"
  ticks1=$(cpu_ticks "$pid")
  ns1=$(cpu_ns "$pid" 2>/dev/null || echo "")
  wall1=$EPOCHREALTIME
  if [ -n "$ns0" ] && [ -n "$ns1" ]; then
    awk -v what="$2" -v n=$((ns1 - ns0)) -v t=$((ticks1 - ticks0)) -v hz="$hz" -v w0="$wall0" -v w1="$wall1" \
      'BEGIN { printf "idle at %-22s %.3f %% of one core over %.1f s (scheduler time %.1f ms; utime+stime %d ticks of 1/%d s)\n",
               what ":", 100 * n / 1e9 / (w1 - w0), w1 - w0, n / 1e6, t, hz }'
  else
    awk -v what="$2" -v t=$((ticks1 - ticks0)) -v hz="$hz" -v w0="$wall0" -v w1="$wall1" \
      'BEGIN { printf "idle at %-22s %.2f %% of one core over %.1f s (utime+stime, %d ticks)\n",
               what ":", 100 * t / hz / (w1 - w0), w1 - w0, t }'
  fi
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
measure bandmode "SELECT BAND/MODE"
