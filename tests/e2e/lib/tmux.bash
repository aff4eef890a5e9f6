# Shared helpers of the end-to-end tests: a private tmux server, the binary run in a pane
# by a wrapper that records its status and the terminal modes around it, and waits that
# poll the pane against a deadline. Sourced by tests/e2e/*.sh, never run on its own.

# e2e_init: skip when tmux is missing (status 77, which ctest counts as skipped), then
# start from a fresh private server.
e2e_init() {
  if ! command -v tmux >/dev/null 2>&1; then
    echo "SKIP: tmux is not installed (scripts/bootstrap.sh installs it)"
    exit 77
  fi
  # Column arithmetic below counts characters, not bytes.
  export LC_ALL=C.UTF-8
  E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/qx0z-e2e.XXXXXX")
  E2E_SOCKET="$E2E_DIR/tmux.sock"
  cat >"$E2E_DIR/tmux.conf" <<'EOF'
set -g remain-on-exit on
set -g default-terminal tmux-256color
set -g status off
set -g history-limit 0
EOF
  trap e2e_cleanup EXIT
}

# e2e_enter_field: a fresh folder to start the program in, $E2E_DIR/field, made the
# current directory `work` and the folder of every session after it (E2E_FOLDER);
# whatever the program writes there goes with the test.
e2e_enter_field() {
  work="$E2E_DIR/field"
  mkdir -p "$work"
  cd "$work"
  export E2E_FOLDER=$work
}

e2e_cleanup() {
  tmux -S "$E2E_SOCKET" kill-server >/dev/null 2>&1 || true
  # A program that the closed pane ends still writes its journal or rescue file on its
  # way out; the folder goes once it is gone.
  local pidfile pid
  for pidfile in "$E2E_DIR"/*.pid; do
    [ -s "$pidfile" ] || continue
    pid=$(cat "$pidfile")
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  done
  rm -rf "$E2E_DIR"
}

e2e_tmux() { tmux -S "$E2E_SOCKET" -f "$E2E_DIR/tmux.conf" "$@"; }

e2e_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# e2e_run NAME COLS ROWS TERM COMMAND...: runs COMMAND in a detached session NAME of
# COLS x ROWS with that TERM, in the folder $E2E_FOLDER when it is set, else in a folder
# of the session's own: the program keeps its journal in the folder it starts in, and a
# second copy there refuses to run. The wrapper writes NAME.pid (the command's own pid),
# NAME.status (its exit status, 128 + n after signal n) and the terminal modes before and
# after it (NAME.before, NAME.after, as stty -g prints them), then keeps the pane's
# terminal open until a line is typed, so that its state can still be read.
e2e_run() {
  local name=$1 cols=$2 rows=$3 term=$4
  shift 4
  local base="$E2E_DIR/$name" quoted="" arg folder=${E2E_FOLDER:-$E2E_DIR/$name.d}
  mkdir -p "$folder"
  for arg in "$@"; do quoted+=" $(printf '%q' "$arg")"; done
  cat >"$base.wrapper" <<EOF
stty -g >'$base.before'
sh -c 'echo \$\$ >"\$0"; exec "\$@"' '$base.pid'$quoted
echo \$? >'$base.status'
stty -g >'$base.after'
read -r _
EOF
  e2e_tmux new-session -d -s "$name" -x "$cols" -y "$rows" -c "$folder" "exec env TERM=$term bash '$base.wrapper'"
}

# The pane as text, one line per row.
e2e_screen() { e2e_tmux capture-pane -p -t "$1"; }

e2e_dump() {
  echo "--- pane $1 ---" >&2
  e2e_screen "$1" >&2 || true
  echo "---" >&2
}

# e2e_wait_for NAME TEXT [SECONDS]: until TEXT is on the pane.
e2e_wait_for() {
  local name=$1 text=$2 limit=${3:-20}
  local deadline=$((${EPOCHREALTIME%.*} + limit))
  until e2e_screen "$name" | grep -qF -- "$text"; do
    if ((${EPOCHREALTIME%.*} >= deadline)); then
      e2e_dump "$name"
      e2e_fail "$name: \"$text\" did not appear within $limit s"
    fi
    sleep 0.05
  done
}

# e2e_press_until NAME KEY TEXT: KEY, struck again every second until TEXT shows (a
# screen drops the keys struck while it was still being drawn).
e2e_press_until() {
  local deadline=$((${EPOCHREALTIME%.*} + 20)) next=0
  until e2e_screen "$1" | grep -qF -- "$3"; do
    if ((${EPOCHREALTIME%.*} >= next)); then
      e2e_keys "$1" "$2"
      next=$((${EPOCHREALTIME%.*} + 1))
    fi
    ((${EPOCHREALTIME%.*} < deadline)) || { e2e_dump "$1"; e2e_fail "$1: \"$3\" did not appear after $2"; }
    sleep 0.05
  done
}

# e2e_wait_file PATH [SECONDS]: until PATH exists and is not empty.
e2e_wait_file() {
  local path=$1 limit=${2:-20}
  local deadline=$((${EPOCHREALTIME%.*} + limit))
  until [ -s "$path" ]; do
    ((${EPOCHREALTIME%.*} < deadline)) || e2e_fail "$path did not appear within $limit s"
    sleep 0.05
  done
}

# e2e_wait_gone PID [SECONDS]: until process PID has ended.
e2e_wait_gone() {
  local pid=$1 limit=${2:-20}
  local deadline=$((${EPOCHREALTIME%.*} + limit))
  while kill -0 "$pid" 2>/dev/null; do
    ((${EPOCHREALTIME%.*} < deadline)) || e2e_fail "process $pid still runs after $limit s"
    sleep 0.05
  done
}

# e2e_text_at NAME ROW COL LEN: LEN characters of pane row ROW from column COL (1-based).
e2e_text_at() {
  local lines
  mapfile -t lines < <(e2e_screen "$1")
  local line=${lines[$2 - 1]-}
  printf '%s' "${line:$3-1:$4}"
}

# e2e_expect_at NAME ROW COL TEXT: the pane shows TEXT at ROW, COL.
e2e_expect_at() {
  local got
  got=$(e2e_text_at "$1" "$2" "$3" "${#4}")
  if [ "$got" != "$4" ]; then
    e2e_dump "$1"
    e2e_fail "$1: row $2 col $3: expected \"$4\", got \"$got\""
  fi
}

# e2e_wait_at NAME ROW COL TEXT [SECONDS]: until the pane shows TEXT at ROW, COL.
e2e_wait_at() {
  local name=$1 row=$2 col=$3 text=$4 limit=${5:-20}
  local deadline=$((${EPOCHREALTIME%.*} + limit))
  until [ "$(e2e_text_at "$name" "$row" "$col" "${#text}")" = "$text" ]; do
    if ((${EPOCHREALTIME%.*} >= deadline)); then
      e2e_dump "$name"
      e2e_fail "$name: row $row col $col: \"$text\" did not appear within $limit s"
    fi
    sleep 0.05
  done
}

# e2e_expect_blank NAME ROW COL LEN: nothing but blanks there.
e2e_expect_blank() {
  local got
  got=$(e2e_text_at "$1" "$2" "$3" "$4")
  if [ -n "${got// /}" ]; then
    e2e_dump "$1"
    e2e_fail "$1: row $2 col $3: expected $4 blanks, got \"$got\""
  fi
}

# e2e_keys NAME KEY...: tmux key names (F10, Up, C-c) or text. Send Escape in a call of
# its own: Esc followed at once by "[" or "O" reads as an unknown key sequence.
e2e_keys() {
  local name=$1
  shift
  e2e_tmux send-keys -t "$name" "$@"
}

# A tmux format of the pane, such as #{alternate_on}.
e2e_pane() { e2e_tmux display-message -p -t "$1" "$2"; }

# e2e_expect_restored NAME: after the program ended, the terminal is as it found it:
# same modes (echo, line editing, signals), normal screen, cursor shown, keypad normal.
e2e_expect_restored() {
  local name=$1 base="$E2E_DIR/$1"
  e2e_wait_file "$base.after"
  [ "$(cat "$base.before")" = "$(cat "$base.after")" ] ||
    e2e_fail "$name: terminal modes changed: $(cat "$base.before") -> $(cat "$base.after")"
  local state
  state=$(e2e_pane "$name" '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag}')
  [ "$state" = "0 1 0 0" ] ||
    e2e_fail "$name: alternate screen, cursor, keypad modes are \"$state\", expected \"0 1 0 0\""
}

# The program's exit status, once it has ended.
e2e_status() {
  e2e_wait_file "$E2E_DIR/$1.status"
  cat "$E2E_DIR/$1.status"
}

e2e_pid() {
  e2e_wait_file "$E2E_DIR/$1.pid"
  cat "$E2E_DIR/$1.pid"
}

# e2e_stop_pidfile FILE: the process whose pid FILE holds is ended (SIGTERM, SIGKILL after
# 10 s) and waited for; FILE goes. Nothing when FILE is not there.
e2e_stop_pidfile() {
  local file=$1 pid
  [ -f "$file" ] || return 0
  pid=$(cat "$file")
  rm -f "$file"
  kill "$pid" 2>/dev/null || true
  local deadline=$((${EPOCHREALTIME%.*} + 10))
  while kill -0 "$pid" 2>/dev/null && ((${EPOCHREALTIME%.*} < deadline)); do sleep 0.05; done
  kill -9 "$pid" 2>/dev/null || true
}
