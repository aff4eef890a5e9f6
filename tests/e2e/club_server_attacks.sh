#!/usr/bin/env bash
# Attacks with a raw NATS client (nats.js) on the club's stream. On a server started from
# --club-server's configuration: one station's credentials cannot write on another's
# subject, nobody's can purge or delete the stream or a message of it, and a client without
# credentials is not let in; the QSOs stay in the other stations' dupe check and in the
# club's log. On an open server, the stream the program makes refuses purge and deletion
# by itself, and a stream an earlier version made is tightened with its messages kept.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
source "$(dirname "$0")/lib/nats_js.bash"
club_init "${1:?usage: club_server_attacks.sh QX0Z_BINARY}"
nats_js_init "$CLUB_BINARY"

# expect_outcomes URL CREDENTIALS|- OUTCOME OPERATION...: every operation's line of the raw
# client begins with its name and OUTCOME ("ok" or "refused").
expect_outcomes() {
  local url=$1 credentials=$2 outcome=$3
  shift 3
  local out
  out=$(nats_js "$url" "$credentials" "$@") || e2e_fail "the raw client failed: $out"
  [ "$(wc -l <<<"$out")" = $# ] || e2e_fail "the raw client answered $out to $*"
  while read -r name result _; do
    [ "$result" = "$outcome" ] || e2e_fail "${credentials##*/} $name: $result, not $outcome ($out)"
  done <<<"$out"
}

# stream_info URL: the raw client's line for the stream's settings and messages.
stream_info() { nats_js "$1" - info; }

club="$E2E_DIR/club"
"$CLUB_BINARY" --club-server="$club" --station-names=A,B >/dev/null
port=$(nats_free_port)
url="nats://127.0.0.1:$port"
nats_start_config one "$port" "$club/qx0z-club.conf"
"$CLUB_BINARY" --club="$url" --club-credentials="$club/organiser.creds" --club-stream >/dev/null
club_station A "$url" --club-credentials="$club/A.creds"
club_station B "$url" --club-credentials="$club/B.creds"
club_log A W1AW
club_expect_once B A W1AW

# Nobody without credentials gets in, not even to look.
[ "$(nats_js "$url" - info)" = "connect refused 'Authorization Violation'" ] ||
  e2e_fail "a client without credentials got in"
info=$(nats_js "$url" "$club/organiser.creds" info)
[[ $info == "info ok deny_delete=true deny_purge=true duplicate_window=120s messages="* ]] ||
  e2e_fail "the club's stream: $info"
# "2 LOG A RUN SERIAL classic E W1AW HHMM": W1AW's run and serial.
key=$(nats_js "$url" "$club/organiser.creds" messages:qx0z.club.A |
  grep -o 'LOG A [0-9a-f]\{16\} [0-9]* classic . W1AW' | cut -d' ' -f3,4)
[ -n "$key" ] || e2e_fail "W1AW is not on A's subject"
run=${key% *} serial=${key#* }

# B forges A's deletion of W1AW and a QSO of A's; neither the organiser's credentials nor
# anybody's may purge or delete.
expect_outcomes "$url" "$club/B.creds" refused \
  "publish:qx0z.club.A:2 DEL A $run 999 classic $run $serial:A.$run.999" \
  "publish:qx0z.club.A:LOG 99 E K9XYZ 1200:A.99" purge delete-stream delete-message:1 delete-message:2
for user in A organiser; do
  expect_outcomes "$url" "$club/$user.creds" refused purge delete-stream delete-message:1 delete-message:2
done
expect_outcomes "$url" "$club/organiser.creds" refused "publish:qx0z.club.A:LOG 99 E K9XYZ 1200:A.99"
# What a station may do, it still may.
expect_outcomes "$url" "$club/A.creds" ok info
[ "$(nats_js "$url" "$club/organiser.creds" info)" = "$info" ] || e2e_fail "the stream changed under the attacks"

club_expect_once B A W1AW
# Let in by their credentials alone, the stations see no open server.
[[ $(club_status A) != *OPEN* ]] || { e2e_dump A; e2e_fail "A: OPEN SERVER on the club's own server"; }
[ "$(club_check B K9XYZ)" = NEW ] || { e2e_dump B; e2e_fail "B: the forged QSO reached the club"; }
club_drop B
club_wait_club_log "$url" B "$E2E_DIR/CLUB.FDD" "1 QSOs written to $E2E_DIR/CLUB.FDD, 0 dupes left out" \
  --club-credentials="$club/organiser.creds"

# An open server: the stream the program made refuses purge and deletion by itself.
open=$(nats_free_port)
nats_start open "$open"
club_station C "nats://127.0.0.1:$open"
club_log C K1ABC
club_wait_status C "C·1 SRV·0 STN·1 QSO·5 PTS·OPEN SERVER"
info=$(stream_info "nats://127.0.0.1:$open")
[ "$info" = "info ok deny_delete=true deny_purge=true duplicate_window=120s messages=2" ] ||
  e2e_fail "the stream made on an open server: $info"
expect_outcomes "nats://127.0.0.1:$open" - refused purge delete-message:1 delete-message:2
[ "$(stream_info "nats://127.0.0.1:$open")" = "$info" ] || e2e_fail "the open server's stream lost messages"

# A stream an earlier version made, with a QSO on it, is tightened and keeps the QSO.
old=$(nats_free_port)
nats_start old "$old"
expect_outcomes "nats://127.0.0.1:$old" - ok create-old "publish:qx0z.club.D:LOG 1 E W1AW 1200:D.1"
[ "$(stream_info "nats://127.0.0.1:$old")" = "info ok deny_delete=false deny_purge=false duplicate_window=172800s messages=1" ] ||
  e2e_fail "the earlier version's stream: $(stream_info "nats://127.0.0.1:$old")"
"$CLUB_BINARY" --club="nats://127.0.0.1:$old" --club-stream >/dev/null
[ "$(stream_info "nats://127.0.0.1:$old")" = "info ok deny_delete=true deny_purge=true duplicate_window=120s messages=1" ] ||
  e2e_fail "the earlier version's stream, seen again: $(stream_info "nats://127.0.0.1:$old")"
echo "PASS"
