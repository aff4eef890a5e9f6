#!/usr/bin/env bash
# Two club stations under today's rules share W1AW on 6 m DG with its exchange: a dupe at
# the other station on 6 m DG. A station of the classic rules that joins the club is
# flagged on both sides (RULES DIFFER), its QSO reaches no dupe check of today's rules,
# and the station of today's rules names it on standard error at its end. --club-log,
# --summary of its file and --cabrillo with --club work from the stream of today's rules.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
club_init "${1:?usage: club_current_rules.sh QX0Z_BINARY}"

# log_qso NAME CALL EXCHANGE: the call checked (a new call) and logged with its exchange.
log_qso() {
  [ "$(club_check "$1" "$2")" = NEW ] || { e2e_dump "$1"; e2e_fail "$1: $2 is a dupe"; }
  e2e_keys "$1" "$3"
  e2e_wait_for "$1" "EXCH│$3"
  e2e_keys "$1" Enter
  e2e_wait_for "$1" "R E A D Y"
  e2e_wait_at "$1" 20 10 "$2"
}

port=$(nats_free_port)
url="nats://127.0.0.1:$port"
nats_start one "$port"
# A with its standard error kept, to read once it has ended.
folder=$(club_folder A)
e2e_run A 40 25 tmux-256color bash -c 'cd "$0" && exec "$@" 2>err' "$folder" \
  "$CLUB_BINARY" --audio=none "--club=$url" --station=A --rules=current
club_to_log A
club_station B "$url" --rules=current

# 6 m DG: from 40 m PH four bands on and two modes down.
club_band_mode B Right Right Right Right Down Down
club_band_mode A Right Right Right Right Down Down
log_qso B W1AW "2A CT"
club_wait_dupe A W1AW
e2e_expect_at A 18 19 " B    "
e2e_expect_at A 18 31 "6  DG"
club_drop A
club_wait_status A "A·1 SRV·1 STN·1 QSO"

# A classic station joins the club and logs a QSO.
club_station C "$url"
club_log C K1ABC
club_wait_status A "A·1 SRV·RULES DIFFER"
[[ $(club_status A) != *"2 STN"* ]] || { e2e_dump A; e2e_fail "A: the classic station counts among the club's"; }
club_wait_status C "RULES DIFFER"
[ "$(club_check A K1ABC)" = NEW ] || { e2e_dump A; e2e_fail "A: the classic station's QSO is a dupe"; }
club_drop A
[ "$(club_check C W1AW)" = NEW ] || { e2e_dump C; e2e_fail "C: a QSO of today's rules is a dupe"; }
club_drop C

# The club's log of today's rules, its summary and its Cabrillo entry.
club_wait_club_log "$url" A "$E2E_DIR/CLUB.FDD" "1 QSOs written to $E2E_DIR/CLUB.FDD, 0 dupes left out" \
  --rules=current
grep -qF "station C logs by the classic rules" "$E2E_DIR/CLUB.FDD.out" ||
  e2e_fail "--club-log: $(cat "$E2E_DIR/CLUB.FDD.out")"
"$CLUB_BINARY" --summary="$E2E_DIR/CLUB.FDD" >"$E2E_DIR/summary" 2>&1 || e2e_fail "--summary: $(cat "$E2E_DIR/summary")"
grep -qi "digital" "$E2E_DIR/summary" || e2e_fail "--summary: $(cat "$E2E_DIR/summary")"
"$CLUB_BINARY" "--club=$url" --station=A --rules=current --cabrillo="$E2E_DIR/CLUB.LOG" >"$E2E_DIR/cabrillo" 2>&1 ||
  e2e_fail "--cabrillo: $(cat "$E2E_DIR/cabrillo")"
grep -qE $'^QSO: +50 DG [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{4} .* W1AW +2A +CT\r$' "$E2E_DIR/CLUB.LOG" ||
  e2e_fail "the club's Cabrillo file: $(cat "$E2E_DIR/CLUB.LOG")"
grep -qF "K1ABC" "$E2E_DIR/CLUB.LOG" && e2e_fail "the classic station's QSO is in the Cabrillo file"

# A's end names the station of other rules.
club_press_until A F3 "LOG OPTIONS"
club_press_until A 6 "1 PARAMETERS"
club_press_until A 7 "F10·EXIT TO DOS"
e2e_keys A F10
deadline=$((${EPOCHREALTIME%.*} + 20))
until grep -qF "station C logs by the classic rules" "$folder/err"; do
  ((${EPOCHREALTIME%.*} < deadline)) || e2e_fail "A's standard error: $(cat "$folder/err")"
  sleep 0.1
done
echo "PASS"
