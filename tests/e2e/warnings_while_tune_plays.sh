#!/usr/bin/env bash
# The real binary in tmux with its sound written to a WAV file: a call of a wrong format
# and Enter shows "CALL FORMAT WRONG", and DELETE QSO's first F10 "ARE YOU SURE ?",
# within 100 ms of the key, while the one-second warning tune that follows is still
# being written: fewer of its samples are in the file when the message shows than when
# it has ended.
set -euo pipefail
binary=${1:?usage: warnings_while_tune_plays.sh QX0Z_BINARY}
source "$(dirname "$0")/lib/tmux.bash"
e2e_init

wav="$E2E_DIR/sound.wav"
limit_ms=100

# The sample bytes in the file so far: the data chunk's size, which the program brings
# up to date after every note.
wav_bytes() { od -An -t u4 -j 40 -N 4 "$wav" | tr -d ' '; }

# wav_quiet: until the file has stopped growing for 0.3 s (every tune so far written).
wav_quiet() {
  local last now deadline=$((${EPOCHREALTIME%.*} + 10))
  last=$(wav_bytes)
  while :; do
    sleep 0.3
    now=$(wav_bytes)
    [ "$now" != "$last" ] || return 0
    last=$now
    ((${EPOCHREALTIME%.*} < deadline)) || e2e_fail "the sound file keeps growing"
  done
}

# shown_within NAME KEY TEXT: strikes KEY and polls the pane without pausing until TEXT
# shows; fails when that took longer than $limit_ms. Then the warning tune must still have
# been playing: the file grows by more after the message than it had before it.
shown_within() {
  local name=$1 key=$2 text=$3 start elapsed at_message at_end before
  wav_quiet
  before=$(wav_bytes)
  start=$EPOCHREALTIME
  e2e_keys "$name" "$key"
  until e2e_screen "$name" | grep -qF -- "$text"; do
    elapsed=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%d", (b - a) * 1000 }')
    ((elapsed < 5000)) || { e2e_dump "$name"; e2e_fail "$name: \"$text\" never showed"; }
  done
  at_message=$(wav_bytes)
  elapsed=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%d", (b - a) * 1000 }')
  wav_quiet
  at_end=$(wav_bytes)
  echo "\"$text\" shown $elapsed ms after $key; the tune had written $((at_message - before)) of its $((at_end - before)) bytes"
  ((elapsed <= limit_ms)) || e2e_fail "$name: \"$text\" took $elapsed ms, more than $limit_ms ms"
  ((at_end - before > 2 * (at_message - before))) ||
    e2e_fail "$name: \"$text\" showed only when most of the tune had been written"
}

e2e_run warn 40 25 tmux-256color "$binary" --audio=wav:"$wav"
e2e_wait_for warn "Strike ANY key"
e2e_keys warn x
e2e_wait_for warn "MAIN MENU"
e2e_keys warn 3
e2e_wait_for warn "R E A D Y"

e2e_keys warn 123
e2e_wait_for warn "CALL│123"
shown_within warn Enter "CALL FORMAT WRONG"
e2e_keys warn Space
e2e_wait_for warn "R E A D Y"

# One QSO, so that DELETE QSO has one to offer.
e2e_keys warn W1AW
e2e_wait_for warn "CALL│W1AW"
e2e_keys warn Enter
e2e_wait_for warn "OK TO QSO"
e2e_keys warn Enter
e2e_wait_for warn "R E A D Y"
e2e_keys warn F3
e2e_wait_for warn "LOG OPTIONS"
e2e_keys warn 4
e2e_wait_for warn "F10·DELETE QSO"
shown_within warn F10 "ARE YOU SURE ?"
echo "warnings_while_tune_plays: ok"
