#!/usr/bin/env bash
# Runs qx0z in tmux with --audio=wav:FILE, strikes an unknown key on the main menu and
# leaves through EXIT TO DOS; the file must hold tuneKeyRejected's five 31 ms notes at
# 262, 1047, 523, 1047 and 262 Hz, and a header that is complete after the program ended.
set -euo pipefail
binary=$1
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
tmp=$(mktemp -d)
session=qx0z-sound-$$
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$tmp"' EXIT

tmux new-session -d -s "$session" -x 80 -y 30 -c "$tmp" \
  "'$binary' --audio=wav:'$tmp/out.wav'; echo \$? >'$tmp/rc'; sleep 60"
screen() { tmux capture-pane -p -t "$session"; }
waitFor() {
  for _ in $(seq 100); do
    if screen | grep -q "$1"; then sleep 0.3; return 0; fi
    if screen | grep -q "terminal face is not built"; then echo "sound_wav: skipped, no terminal face"; exit 77; fi
    sleep 0.1
  done
  echo "sound_wav: '$1' never showed"; screen; exit 1
}

waitFor "Strike ANY key"
tmux send-keys -t "$session" x
waitFor "MAIN MENU"
tmux send-keys -t "$session" q
tmux send-keys -t "$session" 7
waitFor "EXIT TO DOS"
tmux send-keys -t "$session" F10
for _ in $(seq 100); do [ -f "$tmp/rc" ] && break; sleep 0.1; done
[ "$(cat "$tmp/rc" 2>/dev/null)" = 0 ] || { echo "sound_wav: the program did not end with status 0"; exit 1; }

notes=$(bash "$scripts/wav-notes.sh" "$tmp/out.wav" | tr '\n' ';')
case "$notes" in
  *"262 27 4;1047 27 4;523 27 4;1047 27 4;262 27 4;"*) echo "sound_wav: ok" ;;
  *) echo "sound_wav: tuneKeyRejected not found in: $notes"; exit 1 ;;
esac
