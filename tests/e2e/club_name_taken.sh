#!/usr/bin/env bash
# One laptop per name, with a real nats-server. Station A logs W1AW, then three QSOs while
# the server is down, and its laptop dies. A spare laptop takes A over (--takeover) and
# logs K2MNO. The old laptop, started again in its own folder, is refused with status 5
# and the line that says how to go on, and hands its three waiting QSOs to the stream
# first: the club's log holds each of them once. Started with --takeover, it finds K2MNO a
# dupe; the spare learns that it was taken over (its box), and what it logs afterwards
# stays off the stream and out of the club's count on its panel.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
club_init "${1:?usage: club_name_taken.sh QX0Z_BINARY}"

port=$(nats_free_port)
url="nats://127.0.0.1:$port"
nats_start club "$port"
club_station A "$url"
club_log A W1AW
club_wait_status A "1 QSO"
nats_stop club
club_wait_status A "OFFLINE"
for call in K1AAA W2BBB N3CCC; do club_log A "$call"; done
club_wait_status A "OFFLINE 3"
kill -9 "$(e2e_pid A)"
nats_start club "$port"

# laptop PANE FOLDER [ARGS...]: the program as station A in pane PANE, started in FOLDER.
laptop() {
  local pane=$1 folder=$2
  shift 2
  mkdir -p "$folder"
  e2e_run "$pane" 200 25 tmux-256color bash -c 'cd "$0" && exec "$@"' "$folder" \
    "$CLUB_BINARY" --audio=none "--club=$url" --station=A "$@"
}

laptop spare "$E2E_DIR/spare" --takeover
club_to_log spare
club_log spare K2MNO

old="$(club_folder A)"
laptop refused "$old"
e2e_wait_for refused "qx0z: 3 of this laptop's QSOs handed to the club's stream, 0 not stored yet"
e2e_wait_for refused "qx0z: not started: station A is in use on another laptop (heard "
e2e_wait_for refused "s ago); start with --takeover to go on as A here"
[ "$(e2e_status refused)" = 5 ] || e2e_fail "the old laptop: exit status $(e2e_status refused)"
status=0
"$CLUB_BINARY" "--club=$url" --station=A "--club-log=$E2E_DIR/A.FDD" >"$E2E_DIR/out" 2>&1 || status=$?
[ "$status" = 0 ] || e2e_fail "--club-log: status $status: $(cat "$E2E_DIR/out")"
for call in W1AW K1AAA W2BBB N3CCC K2MNO; do
  [ "$(grep -oF "$call" "$E2E_DIR/A.FDD" | wc -l)" = 1 ] || e2e_fail "$call is not once in the club's log"
done

laptop back "$old" --takeover
club_to_log back
[ "$(club_check back K2MNO)" = DUPE ] || { e2e_dump back; e2e_fail "the spare's K2MNO is no dupe"; }
club_drop back
e2e_wait_for spare "STATION A TAKEN OVER"
e2e_wait_for spare "BY ANOTHER LAPTOP"
e2e_wait_for spare "0 QSOs handed to the club"  # its K2MNO was stored long since
club_log spare K7NEW
e2e_wait_for spare "TAKEN OVER"  # row 25, once the box is gone
sleep 1
e2e_screen spare | grep -qF "CLUB: 5 QSOs, 25 POINTS" || { e2e_dump spare; e2e_fail "the spare counts its K7NEW as the club's"; }
sleep 2
"$CLUB_BINARY" "--club=$url" --station=A "--club-log=$E2E_DIR/A.FDD" --force >"$E2E_DIR/out" 2>&1 || true
! grep -qF K7NEW "$E2E_DIR/A.FDD" || e2e_fail "the spare shared a QSO after it was taken over"
echo "PASS"
