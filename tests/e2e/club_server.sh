#!/usr/bin/env bash
# The club's own server in one command: --club-server writes the configuration and the
# credentials, a server started from it lets the stations in by their credentials files,
# a station waits with NO STREAM until the organiser has made the stream, and then they
# share. The seeds stay in their files: not in the configuration, not on the command line,
# not in the environment; and normal use, a large backlog read included, never asks the
# server for anything it refuses.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
club_init "${1:?usage: club_server.sh QX0Z_BINARY}"

club="$E2E_DIR/club"
"$CLUB_BINARY" --club-server="$club" --station-names=a,B,C --server-names=fieldday.lan >"$E2E_DIR/written" ||
  e2e_fail "--club-server: $(cat "$E2E_DIR/written")"
for line in "  nats-server -c $club/qx0z-club.conf" \
  "  qx0z --club=nats://fieldday.lan:4222 --club-credentials=$club/organiser.creds --club-stream" \
  "  qx0z --club=nats://fieldday.lan:4222 --station=A --club-credentials=A.creds"; do
  grep -qxF -- "$line" "$E2E_DIR/written" || e2e_fail "--club-server did not print \"$line\": $(cat "$E2E_DIR/written")"
done
for user in A B organiser; do
  [ "$(stat -c %a "$club/$user.creds")" = 600 ] || e2e_fail "$user.creds is readable by others"
  seed=$(sed -n 's/^seed //p' "$club/$user.creds")
  [ -n "$seed" ] || e2e_fail "$user.creds holds no seed"
  ! grep -qF "$seed" "$club/qx0z-club.conf" || e2e_fail "the configuration holds $user's seed"
done
# Written once: a second run would leave every laptop with credentials the server no longer knows.
before=$(cat "$club"/*.creds)
if "$CLUB_BINARY" --club-server="$club" --station-names=A,B 2>"$E2E_DIR/again"; then e2e_fail "--club-server replaced its files"; fi
grep -qF -- "--force" "$E2E_DIR/again" || e2e_fail "the refusal does not name --force: $(cat "$E2E_DIR/again")"
[ "$(cat "$club"/*.creds)" = "$before" ] || e2e_fail "a refused --club-server changed the credentials"

port=$(nats_free_port)
url="nats://127.0.0.1:$port"
nats_start_config one "$port" "$club/qx0z-club.conf"

# Before the organiser has made the stream, a station may not make it and says so.
club_station A "$url" --club-credentials="$club/A.creds"
club_wait_status A "A·NO STREAM·0 STN"
club_log A W1AW
club_wait_status A "A·NOT STORED 1·NO STREAM"

"$CLUB_BINARY" --club="$url" --club-credentials="$club/organiser.creds" --club-stream >"$E2E_DIR/stream" 2>&1 ||
  e2e_fail "--club-stream: $(cat "$E2E_DIR/stream")"
grep -qF "the club's stream QX0Z_CLUB is ready on 1 server" "$E2E_DIR/stream" || e2e_fail "$(cat "$E2E_DIR/stream")"
club_wait_status A "A·1 SRV·0 STN·1 QSO·5 PTS"

# A backlog large enough that its readers answer the server's flow control.
python3 -c '
print("PAR C W9CAA")
for i in range(20000): print("LOG C %d E K%dAB 1200" % (i + 1, i % 10))' >"$E2E_DIR/feed.txt"
"${QX0Z_CLUB_FEED:-$(dirname "$CLUB_BINARY")/tests/qx0z_club_feed}" "$url" "$club/C.creds" <"$E2E_DIR/feed.txt" ||
  e2e_fail "C's QSOs could not be put on the stream"

club_station B "$url" --club-credentials="$club/B.creds"
# Each call once per band/mode, as the club's log below counts them: A's W1AW and C's ten calls.
club_wait_status B "B·1 SRV·ALSO AT A·2 STN·11 QSO"
club_expect_once B A W1AW
club_log B K1ABC
club_expect_once A B K1ABC

for source in cmdline environ; do
  if tr '\0' '\n' <"/proc/$(cat "$E2E_DIR/A.pid")/$source" | grep -qF "$(sed -n 's/^seed //p' "$club/A.creds")"; then
    e2e_fail "A's seed is in /proc/PID/$source"
  fi
done

# Credentials that do not fit the use are refused before anything starts.
expect_refused() {
  local text=$1
  shift
  local status=0
  "$CLUB_BINARY" "$@" >"$E2E_DIR/refused" 2>&1 || status=$?
  [ "$status" = 2 ] || e2e_fail "$* ended with $status, not 2: $(cat "$E2E_DIR/refused")"
  grep -qF "$text" "$E2E_DIR/refused" || e2e_fail "$*: $(cat "$E2E_DIR/refused")"
  ! grep -qF "$(sed -n 's/^seed //p' "$club/B.creds")" "$E2E_DIR/refused" || e2e_fail "a refusal shows the seed"
}
expect_refused "holds the credentials of station B, not A" --club="$url" --station=A --club-credentials="$club/B.creds"
expect_refused "which write nothing" --club="$url" --station=C --club-credentials="$club/organiser.creds"
sed 's/^nkey U./nkey UA/' "$club/B.creds" >"$E2E_DIR/broken.creds"
cmp -s "$club/B.creds" "$E2E_DIR/broken.creds" && sed -i 's/^nkey UA/nkey UB/' "$E2E_DIR/broken.creds"
expect_refused "the seed does not belong to the nkey" --club="$url" --station=B --club-credentials="$E2E_DIR/broken.creds"

# The organiser writes the club's log with its credentials (status 3: C's dupes left out).
status=0
"$CLUB_BINARY" --club="$url" --station=A --club-credentials="$club/organiser.creds" --club-log="$E2E_DIR/CLUB.FDD" \
  >"$E2E_DIR/club-log.out" 2>&1 || status=$?
[ "$status" = 3 ] && [ "$(tail -n 1 "$E2E_DIR/club-log.out")" = "12 QSOs written to $E2E_DIR/CLUB.FDD, 19990 dupes left out" ] ||
  e2e_fail "the organiser's club log, status $status: $(tail -n 3 "$E2E_DIR/club-log.out")"

if grep -F "Violation" "$E2E_DIR/nats-one.log"; then e2e_fail "the server refused something that normal use asked"; fi
echo "PASS"
