# Shared set-up of the measurement scripts; sourced, never run on its own.
# measure_setup QSOS OPTION...: reads the program options (default --audio=none; "--"
# alone for the program's own defaults) into `options`, starts a private tmux server,
# and makes a fresh working folder holding FULL.FDD, a log of QSOS QSOs, as the current
# directory `work`. A program still running at the end is killed, so that closing its
# pane cannot make it write a rescue file.
measure_setup() {
  local qsos=$1
  shift
  options=("$@")
  [ ${#options[@]} -gt 0 ] || options=(--audio=none)
  [ "${options[*]}" != "--" ] || options=()
  source "$here/tests/e2e/lib/tmux.bash"
  e2e_init
  trap '[ -z "${pid:-}" ] || kill -KILL "$pid" 2>/dev/null || true; e2e_cleanup' EXIT
  e2e_enter_field
  python3 "$here/scripts/make-full-log.py" --qsos "$qsos" FULL.FDD >/dev/null
}
