#!/usr/bin/env bash
# The status line says what the stream has stored, not which servers answer. Two stations
# on a cluster of three servers; two of the servers are killed, so that the one left has
# no quorum and stores nothing. Station A logs two QSOs: its status line says NOT STORED
# with their count, although a server still takes what it publishes. Once one of the two
# is back, the count goes to 0, station B has both QSOs, once each, and each sees the other
# on its band/mode again (B's reading of the presence, fed by a server killed, made again).
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
club_init "${1:?usage: club_quorum.sh QX0Z_BINARY}"

nats_cluster s1 s2 s3

club_station A "$(nats_cluster_url s1 s2 s3)"
club_station B "$(nats_cluster_url s2 s3 s1)"
declare -A also=([A]=B [B]=A)  # both on 40 m SSB
for name in A B; do club_wait_status "$name" "$name·3 SRV·ALSO AT ${also[$name]}" 30; done

nats_kill s2
nats_kill s3
club_log A K1QAA
club_log A K1QAB
logged=$EPOCHREALTIME
club_wait_status A "A·NOT STORED 2" 30
awk -v a="$logged" -v b="$EPOCHREALTIME" 'BEGIN { printf "NOT STORED shown %.1f s after the QSO\n", b - a }'

nats_cluster_start s2
club_wait_status A "A·2 SRV·ALSO AT B·2 QSO" 60
club_wait_status B "B·2 SRV·ALSO AT A·2 QSO" 60
club_expect_once B A K1QAA K1QAB
echo "PASS: club_quorum"
