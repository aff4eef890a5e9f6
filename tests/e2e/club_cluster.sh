#!/usr/bin/env bash
# Three stations on a cluster of three servers; one server is killed while they log.
# Nothing is lost and nothing doubled: every station counts the club's 30 QSOs on the two
# servers left, and every other station's call is a dupe at each station with one worked
# line.
set -euo pipefail
source "$(dirname "$0")/lib/club.bash"
club_init "${1:?usage: club_cluster.sh QX0Z_BINARY}"

nats_cluster s1 s2 s3

club_station A "$(nats_cluster_url s1 s2 s3)"
club_station B "$(nats_cluster_url s2 s3 s1)"
club_station C "$(nats_cluster_url s3 s1 s2)"
declare -A also=([A]=B,C [B]=A,C [C]=A,B)  # all on 40 m SSB
for name in A B C; do club_wait_status "$name" "$name·3 SRV·ALSO AT ${also[$name]}" 30; done

declare -A calls
for name in A B C; do
  calls[$name]=""
  for letter in {A..J}; do calls[$name]+=" K${name}1X$letter"; done
done
# log_round FIRST LAST: each station logs its calls FIRST to LAST (1-based), in turn.
log_round() {
  local i name list
  for ((i = $1; i <= $2; i++)); do
    for name in A B C; do
      read -ra list <<<"${calls[$name]}"
      club_log "$name" "${list[i - 1]}"
    done
  done
}
log_round 1 5
nats_kill s1
log_round 6 10

# Under the sanitizers and a full test run, the cluster can take a while to settle.
for name in A B C; do club_wait_status "$name" "$name·2 SRV·ALSO AT ${also[$name]}·30 QSO·150 PTS" 60; done
for name in A B C; do
  for other in A B C; do
    [ "$other" = "$name" ] && continue
    club_expect_once "$name" "$other" ${calls[$other]}
  done
done
echo "PASS"
