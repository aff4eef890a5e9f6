# Shared helpers of the club's end-to-end tests: stations of the club, each the real binary
# in a 40 x 25 pane of its own and a folder of its own, driven on the LOG screen. Sourced
# by tests/e2e/club_*.sh, with the tmux and nats-server helpers it needs.
source "${BASH_SOURCE[0]%/*}/tmux.bash"
source "${BASH_SOURCE[0]%/*}/nats.bash"

# club_init BINARY: the program to run as every station; a private tmux server, and the
# servers that the test starts stopped at its end.
club_init() {
  CLUB_BINARY=$(realpath "$1")
  e2e_init
  nats_init
}

# club_station NAME URLS [ARGS...]: station NAME started in its own folder with --club=URLS,
# in a pane of 40 x 25 (or of CLUB_PANE, "80x24"), brought to the LOG screen.
club_station() {
  local name=$1 urls=$2 pane=${CLUB_PANE:-40x25}
  shift 2
  local folder
  folder=$(club_folder "$name")
  e2e_run "$name" "${pane%x*}" "${pane#*x}" tmux-256color bash -c 'cd "$0" && exec "$@"' "$folder" \
    "$CLUB_BINARY" --audio=none "--club=$urls" "--station=$name" "$@"
  club_to_log "$name"
}

# club_folder NAME: the folder of station NAME, made if need be.
club_folder() {
  mkdir -p "$E2E_DIR/station-$1"
  echo "$E2E_DIR/station-$1"
}

# club_to_log NAME: the program just started in pane NAME brought to the LOG screen.
club_to_log() {
  local name=$1
  # A station reads its own messages for up to 15 s (servers that do not answer) before
  # the about screen takes a key.
  e2e_wait_for "$name" "Strike ANY key" 30
  e2e_keys "$name" x
  # A station restarted in its folder shows the log its journal brought back first.
  local deadline=$((${EPOCHREALTIME%.*} + 20)) screen
  until [[ ${screen:=} == *"MAIN MENU"* ]]; do
    [[ $screen != *"LOG RECOVERED"* ]] || e2e_keys "$name" x
    ((${EPOCHREALTIME%.*} < deadline)) || { e2e_dump "$name"; e2e_fail "$name: no MAIN MENU"; }
    sleep 0.1
    screen=$(e2e_screen "$name")
  done
  e2e_keys "$name" 3
  e2e_wait_for "$name" "R E A D Y"
}

# The station's status line, row 25.
club_status() { e2e_text_at "$1" 25 1 40; }

# club_wait_status NAME TEXT [SECONDS]: until the status line holds TEXT.
club_wait_status() {
  local name=$1 text=$2 limit=${3:-20}
  local deadline=$((${EPOCHREALTIME%.*} + limit))
  until [[ $(club_status "$name") == *"$text"* ]]; do
    if ((${EPOCHREALTIME%.*} >= deadline)); then
      e2e_dump "$name"
      e2e_fail "$name: status line \"$(club_status "$name")\" did not show \"$text\" within $limit s"
    fi
    sleep 0.05
  done
}

# club_check NAME CALL: types CALL and checks it; prints DUPE or NEW (not a dupe) and
# leaves the result box on the screen.
club_check() {
  local name=$1 call=$2 i typed=""
  # The ready state drops the keys typed before it: a call cut short is cleared and typed again.
  while [ -z "$typed" ]; do
    e2e_keys "$name" "$call"
    for ((i = 0; i < 40; i++)); do
      e2e_screen "$name" | grep -qF -e "CALL│$call " -e "CALL│$call│" && { typed=yes; break; }
      sleep 0.05
    done
    [ -n "$typed" ] || e2e_keys "$name" Space
  done
  e2e_keys "$name" Enter
  local deadline=$((${EPOCHREALTIME%.*} + 20)) screen
  for (( ; ; )); do
    screen=$(e2e_screen "$name")
    [[ $screen == *"D U P E"* ]] && { echo DUPE; return; }
    [[ $screen == *"OK TO QSO"* ]] && { echo NEW; return; }
    ((${EPOCHREALTIME%.*} < deadline)) || { e2e_dump "$name"; e2e_fail "$name: no result for $call"; }
    sleep 0.02
  done
}

# club_drop NAME: Space: back to READY without logging.
club_drop() {
  e2e_keys "$1" Space
  e2e_wait_for "$1" "R E A D Y"
}

# club_log NAME CALL: checks CALL, which must not be a dupe, and logs it.
club_log() {
  local name=$1 call=$2
  [ "$(club_check "$name" "$call")" = NEW ] || { e2e_dump "$name"; e2e_fail "$name: $call is a dupe"; }
  club_press_until "$name" Enter "R E A D Y"
  e2e_wait_for "$name" "$call"
}

# club_wait_dupe NAME CALL [SECONDS]: checks CALL again and again until it is a dupe.
club_wait_dupe() {
  local name=$1 call=$2 limit=${3:-20}
  local deadline=$((${EPOCHREALTIME%.*} + limit))
  until [ "$(club_check "$name" "$call")" = DUPE ]; do
    club_drop "$name"
    if ((${EPOCHREALTIME%.*} >= deadline)); then
      e2e_dump "$name"
      e2e_fail "$name: $call did not become a dupe within $limit s"
    fi
    sleep 0.1
  done
}

# club_expect_once NAME STATION CALL...: each CALL is a dupe at NAME (given time to become
# one) with one worked line, which names STATION.
club_expect_once() {
  local name=$1 lead call
  lead=$(printf ' %-5s' "$2")
  shift 2
  for call in "$@"; do
    club_wait_dupe "$name" "$call"
    e2e_expect_at "$name" 17 19 "$lead"
    e2e_expect_blank "$name" 18 19 19
    club_drop "$name"
  done
}

# club_band_mode NAME KEYS...: F2, the cursor keys, Enter: another band/mode.
club_band_mode() {
  local name=$1 key
  shift
  club_press_until "$name" F2 "select"
  for key in "$@"; do
    e2e_keys "$name" "$key"
    sleep 0.1
  done
  e2e_keys "$name" Enter
  e2e_wait_for "$name" "R E A D Y"
}

# club_press_until NAME KEY TEXT: KEY, again every half second while TEXT is not on the
# pane: a screen drops the keys typed before it is ready for them.
club_press_until() {
  local name=$1 key=$2 text=$3
  local deadline=$((${EPOCHREALTIME%.*} + 20)) i
  for (( ; ; )); do
    e2e_keys "$name" "$key"
    for ((i = 0; i < 10; i++)); do
      e2e_screen "$name" | grep -qF -- "$text" && return 0
      sleep 0.05
    done
    ((${EPOCHREALTIME%.*} < deadline)) || { e2e_dump "$name"; e2e_fail "$name: \"$text\" did not appear"; }
  done
}

# club_delete_newest NAME: LOG OPTIONS, DELETE QSO, F10 twice on the newest QSO, back to LOG.
club_delete_newest() {
  local name=$1
  club_press_until "$name" F3 "LOG OPTIONS"
  club_press_until "$name" 4 "F10·DELETE QSO"
  club_press_until "$name" F10 "ARE YOU SURE"
  club_press_until "$name" F10 "D E L E T E D"
  club_press_until "$name" F1 "R E A D Y"
}

# club_wait_club_log URL NAME FILE LINE [ARGS...]: --club-log of the club at URL under NAME's
# header to FILE, with ARGS, again and again until its last line of output is LINE (the
# stream may still be taking the newest QSOs).
club_wait_club_log() {
  local url=$1 name=$2 file=$3 line=$4
  shift 4
  local deadline=$((${EPOCHREALTIME%.*} + 20))
  until "$CLUB_BINARY" "--club=$url" "--station=$name" "--club-log=$file" --force "$@" >"$file.out" 2>&1 &&
    [ "$(tail -n 1 "$file.out")" = "$line" ]; do
    ((${EPOCHREALTIME%.*} < deadline)) || e2e_fail "the club's log: $(cat "$file.out")"
    sleep 0.2
  done
}
