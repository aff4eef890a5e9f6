#!/usr/bin/env bash
# Lists the notes in a WAV file that qx0z --audio=wav:FILE wrote, one a line:
# "HZ SOUND_MS SILENT_MS" (the silence after a note includes the rests that follow it;
# silence before the first note shows as "0 0 MS"). Fails when the header is incomplete.
set -euo pipefail
file=${1:?usage: wav-notes.sh FILE.wav}
size=$(stat -c %s "$file")
[ "$size" -ge 44 ] || { echo "wav-notes: $file is shorter than a WAV header" >&2; exit 1; }
u32() { od -An -tu4 -j"$1" -N4 "$file" | tr -d ' '; }
u16() { od -An -tu2 -j"$1" -N2 "$file" | tr -d ' '; }
tag() { dd if="$file" bs=1 skip="$1" count=4 2>/dev/null; }
if [ "$(tag 0)" != RIFF ] || [ "$(tag 8)" != WAVE ] || [ "$(tag 12)" != "fmt " ] || [ "$(tag 36)" != data ] ||
   [ "$(u32 4)" -ne $((size - 8)) ] || [ "$(u32 40)" -ne $((size - 44)) ] ||
   [ "$(u16 20)" -ne 1 ] || [ "$(u16 22)" -ne 1 ] || [ "$(u16 34)" -ne 16 ]; then
  echo "wav-notes: $file has no complete 16-bit mono PCM header" >&2
  exit 1
fi
rate=$(u32 24)
od -An -v -td2 -w2 -j44 "$file" | awk -v rate="$rate" '
  function ms(n) { return int(n * 1000 / rate + 0.5) }
  # The pitch from the first to the last sign change of the run: whole half periods apart.
  function flush() {
    if (!started) return
    hz = changes >= 2 ? (changes - 1) * rate / (2 * (last - first)) : 0
    printf "%d %d %d\n", int(hz + 0.5), ms(sound), ms(silent)
  }
  {
    s = $1 + 0
    if (s == 0) { if (started) silent++; else lead++; inNote = 0; i++; next }
    sign = s > 0
    if (!inNote) {
      if (!started && lead > 0) printf "0 0 %d\n", ms(lead)
      flush()
      started = 1; sound = 0; silent = 0; changes = 0; inNote = 1
    } else if (sign != prevSign) {
      if (changes++ == 0) first = i
      last = i
    }
    prevSign = sign; sound++; i++
  }
  END { if (!started && lead > 0) printf "0 0 %d\n", ms(lead); flush() }'
