#!/usr/bin/env bash
# One clock for the club, with a real nats-server: station B's laptop runs 2 minutes ahead
# and C's 2 minutes behind (libfaketime, in this test only). A, with the right clock,
# flags both on its panel; each is judged as one with the right clock would be: a second
# laptop under a live name is refused, whatever its clock, and C killed and started again
# in its own folder goes on without a false IN USE.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
club_init "${1:?usage: club_clock.sh QX0Z_BINARY}"
libfaketime=$(dpkg -L libfaketime 2>/dev/null | grep -m1 '/libfaketimeMT\.so\.1$' || true)
[ -n "$libfaketime" ] || { echo "SKIP: faketime is not installed (scripts/bootstrap.sh installs it)"; exit 77; }
export TZ=UTC

port=$(nats_free_port)
url="nats://127.0.0.1:$port"
nats_start one "$port"

# skewed PANE NAME OFFSET FOLDER [ARGS...]: station NAME with its clock OFFSET seconds off,
# in FOLDER, in a 200 x 25 pane (its refusal readable whole).
skewed() {
  local pane=$1 name=$2 offset=$3 folder=$4
  shift 4
  mkdir -p "$folder"
  e2e_run "$pane" 200 25 tmux-256color bash -c 'cd "$0" && exec "$@"' "$folder" env "FAKETIME=$offset" \
    "LD_PRELOAD=$libfaketime" "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$CLUB_BINARY" --audio=none "--club=$url" "--station=$name" "$@"
}

CLUB_PANE=80x24 club_station A "$url"
skewed B B +120 "$(club_folder B)"
club_to_log B
skewed C C -120 "$(club_folder C)"
club_to_log C
e2e_wait_for A "B CLOCK 2 MIN AHEAD OF"
e2e_wait_for A "C CLOCK 2 MIN BEHIND"
e2e_wait_for A "B     40 SSB*    0       - LIVE +2 MIN"
e2e_wait_for A "C     40 SSB*    0       - LIVE -2 MIN"

# A second laptop under a live name, ahead or behind: refused as with the right clock.
for case in "B -120" "C +120"; do
  set -- $case
  skewed "second-$1" "$1" "$2" "$E2E_DIR/second-$1"
  e2e_wait_for "second-$1" "qx0z: not started: station $1 is in use on another laptop (heard "
  [ "$(e2e_status "second-$1")" = 5 ] || e2e_fail "a second $1: exit status $(e2e_status "second-$1")"
done

# C's laptop crashes and starts again in its own folder: its own earlier run, not another.
club_log C K1ABC
e2e_wait_for C "CLUB: 1 QSO"
kill -9 "$(e2e_pid C)"
skewed again C -120 "$(club_folder C)"
club_to_log again
e2e_wait_for again "C CONNECTED, 1 SERVER"
sleep 3
! e2e_screen again | grep -qF "IN USE" || { e2e_dump again; e2e_fail "C started again shows IN USE"; }
echo "PASS"
