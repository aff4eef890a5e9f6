#!/usr/bin/env bash
# A server that asks for a token: the station with the token in its URL is let in; the one
# without is refused, logs alone and says why on its status line. Likewise a server that
# asks for a user and password, and a station with the wrong password. None ever shows
# the secret, on the screen or in the process list.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
club_init "${1:?usage: club_token.sh QX0Z_BINARY}"

token=s3cr3tT0ken
port=$(nats_free_port)
nats_start one "$port" --auth "$token"
club_station A "nats://$token@127.0.0.1:$port"
club_station C "nats://127.0.0.1:$port"
club_wait_status A "A·1 SRV"
club_wait_status C "C·OFFLINE 0·NOT AUTHORIZED"
club_log C K1ABC
club_wait_status C "C·OFFLINE 1·NOT AUTHORIZED"
club_log A W2DEF
club_wait_status A "A·1 SRV·0 STN·1 QSO·5 PTS"
[ "$(club_check A K1ABC)" = NEW ] || { e2e_dump A; e2e_fail "A: C's QSO reached the club"; }

password=pa55w0rd
other=$(nats_free_port)
nats_start two "$other" --user club --pass "$password"
club_station D "nats://club:$password@127.0.0.1:$other"
club_station E "nats://club:wrong$password@127.0.0.1:$other"
club_wait_status D "D·1 SRV"
club_wait_status E "E·OFFLINE 0·NOT AUTHORIZED"

for name in A C D E; do
  if e2e_screen "$name" | grep -qF -e "$token" -e "$password"; then
    e2e_dump "$name"
    e2e_fail "$name: a secret is on the screen"
  fi
done
# Nor in the process list: the same mark for every secret, whatever its length.
for name in A D E; do
  shown=$(tr '\0' ' ' <"/proc/$(e2e_pid "$name")/cmdline")
  [[ $shown == *"--club=nats://***@127.0.0.1:"* && $shown != *"$token"* && $shown != *"$password"* ]] ||
    e2e_fail "$name: the process list shows $shown"
done
echo "PASS"
