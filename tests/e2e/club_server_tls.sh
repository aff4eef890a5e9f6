#!/usr/bin/env bash
# TLS with the certificate authority that --club-server --tls writes: stations whose
# credentials carry it connect, by name and by address, and share a QSO; one whose
# credentials carry another club's authority is refused with TLS FAILED, even asking for
# nats://. The authority's private key is never written, and a station leaves cleanly.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
club_init "${1:?usage: club_server_tls.sh QX0Z_BINARY}"
command -v openssl >/dev/null 2>&1 || { echo "SKIP: openssl is not installed (scripts/bootstrap.sh installs it)"; exit 77; }

club="$E2E_DIR/club"
"$CLUB_BINARY" --club-server="$club" --station-names=A,B,C --tls --server-names=localhost,127.0.0.1 >"$E2E_DIR/written"
grep -qF "  qx0z --club=tls://localhost:4222 --station=A --club-credentials=A.creds" "$E2E_DIR/written" ||
  e2e_fail "--club-server --tls: $(cat "$E2E_DIR/written")"
[ "$(stat -c %a "$club/server-key.pem")" = 600 ] || e2e_fail "the server's key is readable by others"
openssl verify -CAfile "$club/ca.pem" "$club/server-cert.pem" >/dev/null || e2e_fail "the certificate does not chain"
[ "$(grep -l "PRIVATE KEY" "$club"/*)" = "$club/server-key.pem" ] || e2e_fail "another key than the server's was written"

# Another club's authority, in C's credentials.
"$CLUB_BINARY" --club-server="$E2E_DIR/other" --station-names=C --tls --server-names=localhost >/dev/null
{ sed '/^# The club.s own certificate authority/,$d' "$club/C.creds"; sed -n '/^# The club.s own certificate authority/,$p' "$E2E_DIR/other/C.creds"; } \
  >"$E2E_DIR/C-wrong.creds"

port=$(nats_free_port)
nats_start_config one "$port" "$club/qx0z-club.conf"
"$CLUB_BINARY" --club="tls://localhost:$port" --club-credentials="$club/organiser.creds" --club-stream >/dev/null ||
  e2e_fail "the organiser could not make the stream over TLS"
club_station A "tls://127.0.0.1:$port" --club-credentials="$club/A.creds"
club_station B "tls://localhost:$port" --club-credentials="$club/B.creds"
club_station C "nats://localhost:$port" --club-credentials="$E2E_DIR/C-wrong.creds"
club_wait_status A "A·1 SRV"
club_wait_status B "B·1 SRV"
club_wait_status C "C·OFFLINE 0·TLS FAILED"
club_log A W1AW
club_expect_once B A W1AW
club_wait_status A "A·1 SRV·ALSO AT B·1 STN·1 QSO·5 PTS"

# A station that signed its way in over TLS leaves as any other.
club_press_until A F3 "LOG OPTIONS"
club_press_until A 6 "MAIN MENU"
club_press_until A 7 "F10·EXIT TO DOS"
e2e_keys A F10
[ "$(e2e_status A)" = 0 ] || e2e_fail "A: exit status $(e2e_status A)"
echo "PASS"
