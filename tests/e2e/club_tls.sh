#!/usr/bin/env bash
# A server with a certificate the machine does not trust: a station asking for tls:// is
# refused, logs alone and says why on its status line; so is one asking for nats://,
# which the server makes use TLS. Peers are checked, never taken on trust.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
club_init "${1:?usage: club_tls.sh QX0Z_BINARY}"
command -v openssl >/dev/null 2>&1 || { echo "SKIP: openssl is not installed (scripts/bootstrap.sh installs it)"; exit 77; }

openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1" \
  -keyout "$E2E_DIR/key.pem" -out "$E2E_DIR/cert.pem" 2>/dev/null
port=$(nats_free_port)
nats_start one "$port" --tls --tlscert "$E2E_DIR/cert.pem" --tlskey "$E2E_DIR/key.pem"
club_station A "tls://127.0.0.1:$port"
club_station B "nats://127.0.0.1:$port"
club_wait_status A "A·OFFLINE 0·TLS FAILED"
club_wait_status B "B·OFFLINE 0·TLS FAILED"
club_log A W1AW
club_wait_status A "A·OFFLINE 1·TLS FAILED·0 STN·1 QSO·5 PTS"
echo "PASS"
