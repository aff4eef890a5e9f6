#!/usr/bin/env bash
# Measures how the real binary follows a radio behind rigctld (Hamlib's dummy radio on a
# loopback port): the time from a retune by rigctl until row 25 shows the new reading,
# over RETUNES retunes (default 20), as median and largest; how often the program asks
# the radio (get_freq requests rigctld logged over 10 s); and the program's CPU on the
# LOG screen while it follows, through scripts/measure-idle.sh, once the radio has been
# still for a while, alone and with --club on a nats-server of the script's own; and the
# program's resident and anonymous memory on the LOG screen with the radio.
# Usage: scripts/measure-rig.sh [QX0Z_BINARY] [RETUNES]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-$here/build/qx0z}")
retunes=${2:-20}
source "$here/scripts/lib-measure.bash"
measure_setup 0 --audio=none
source "$here/tests/e2e/lib/nats.bash"
rigctld_pid=""
trap '[ -z "$rigctld_pid" ] || kill "$rigctld_pid" 2>/dev/null || true; nats_stop_all; e2e_cleanup' EXIT

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
rigctld -m 1 -T 127.0.0.1 -t "$port" -vvvv >"$E2E_DIR/rigctld.log" 2>&1 &
rigctld_pid=$!
radio() { rigctl -m 2 -r "127.0.0.1:$port" "$@" >/dev/null; }
until radio f 2>/dev/null; do sleep 0.05; done
radio F 14025000 M CW 500

e2e_run rig 40 25 tmux-256color "$binary" --audio=none "--rig=2:127.0.0.1:$port"
e2e_wait_at rig 25 1 "RIG 14.025 MHz CW"

# Row 25 polled every 5 ms from the moment rigctl has set the radio; a pause of 0 to
# 0.25 s before each retune, so that it falls anywhere between two of the program's polls.
latencies=()
for ((i = 0; i < retunes; i++)); do
  sleep "0.$(printf '%03d' $((RANDOM % 250)))"
  if ((i % 2 == 0)); then args=(F 7150000 M LSB 2400) text="RIG 7.150 MHz LSB"; else args=(F 14025000 M CW 500) text="RIG 14.025 MHz CW"; fi
  radio "${args[@]}"
  started=${EPOCHREALTIME/./}
  until [ "$(e2e_text_at rig 25 1 "${#text}")" = "$text" ]; do sleep 0.005; done
  latencies+=($(((${EPOCHREALTIME/./} - started) / 1000)))
done
printf '%s\n' "${latencies[@]}" | sort -n | awk -v n="$retunes" '
  { v[NR] = $1 } END { printf "row 25 follows a retune in %d ms (median of %d), %d ms at most\n", v[int((n + 1) / 2)], n, v[n] }'

before=$(grep -c "rigctl_get_freq entered" "$E2E_DIR/rigctld.log" || true)
sleep 10
after=$(grep -c "rigctl_get_freq entered" "$E2E_DIR/rigctld.log" || true)
awk -v n=$((after - before)) 'BEGIN { printf "questions to the radio right after the retunes: %.1f get_freq a second\n", n / 10 }'
sleep 10
before=$(grep -c "rigctl_get_freq entered" "$E2E_DIR/rigctld.log" || true)
sleep 20
after=$(grep -c "rigctl_get_freq entered" "$E2E_DIR/rigctld.log" || true)
awk -v n=$((after - before)) 'BEGIN { printf "questions to the radio once it has been still for 20 s: %.2f get_freq a second\n", n / 20 }'
awk '$1 == "VmRSS:" { rss = $2 } $1 == "RssAnon:" { anon = $2 }
     END { printf "memory on the LOG screen with --rig: VmRSS %.1f MB, RssAnon %.1f MB\n", rss / 1024, anon / 1024 }' \
  "/proc/$(e2e_pid rig)/status"
e2e_tmux kill-session -t rig

nats_port=$(nats_free_port)
nats_start rig "$nats_port"
echo "idle, the radio still (measured after 15 s on each screen):"
bash "$here/scripts/measure-idle.sh" --screens=menu,log --settle=15 "$binary" 20 --audio=none \
  "--rig=2:127.0.0.1:$port" | grep "^idle" | sed 's/^/  --rig: /'
bash "$here/scripts/measure-idle.sh" --screens=menu,log --settle=15 "$binary" 20 --audio=none \
  "--rig=2:127.0.0.1:$port" "--club=nats://127.0.0.1:$nats_port" --station=RIG | grep "^idle" | sed 's/^/  --rig --club: /'
