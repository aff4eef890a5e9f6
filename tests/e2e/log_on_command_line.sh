#!/usr/bin/env bash
# A log file named on the command line, with the real binary: --summary prints the figures
# the LOG screen shows for it (and JSON that python3 reads), --check reports a dupe and a
# refused call with their QSO numbers and status 1 (nothing and 0 for a clean log, 2 for a
# missing one); "qx0z FD" in a 40 x 25 tmux pane goes from the opening screen to FILE
# LOADED and the main menu with FD.FDD loaded, and "qx0z NOSUCH" shows FILE NOT FOUND on
# LOAD FILE.
set -euo pipefail
binary=${1:?usage: log_on_command_line.sh QX0Z_BINARY}
source "$(dirname "$0")/lib/tmux.bash"
e2e_init

logs="$E2E_DIR/logs"
mkdir "$logs"
# FD.FDD: N0CALL 2026, category A, 150W (multiplier 2), EMERGENCY PWR and 3 messages
# (130 bonus points); 3 QSOs on 40 m SSB and 2 on 20 m CW: 2 x (3 + 2 x 2) + 130 = 144.
# BAD.FDD: the same header over a dupe (QSO 3) and a call of two characters (QSO 2).
python3 - "$logs" <<'PY'
import sys
def num(value, width):
    return ((str(value) if value >= 1 else "") + "x" * width)[:width]
def log(qsos):
    counts = [0] * 16
    for code, _, _ in qsos:
        counts[ord(code) - ord("A")] += 1
    claims = [100, 0, 0, 0, 0, 0, 30, 0, 0, 0]
    header = "N0CALLxxx" + "2026" + "CDT" + "A" + "\xfa\xfa150W" + num(sum(claims), 4)
    header += "".join(num(c, 3) for c in claims) + "x" * 43 + "".join(num(c, 4) for c in counts)
    header += "x" * 32 + "qx0z"
    records = "".join(code + (">" + call + "<" + "x" * 11)[:11] + num(n, 4) + hhmm
                      for n, (code, call, hhmm) in enumerate(qsos, start=1))
    return (header + records).encode("latin-1") + b"\r\n\x1a"
open(sys.argv[1] + "/FD.FDD", "wb").write(log(
    [("E", "W1AW", "1800"), ("E", "K9XYZ", "1805"), ("H", "W1AW", "1811"), ("H", "VE3ABC", "1830"),
     ("E", "KA2DEF", "1902")]))
open(sys.argv[1] + "/BAD.FDD", "wb").write(log(
    [("E", "W1AW", "1800"), ("E", "K9", "1805"), ("E", "W1AW", "1811")]))
PY

# The summary, as text and as JSON.
summary=$("$binary" --summary="$logs/FD.FDD")
grep -qxF "Power class     ··150W, multiplier 2" <<<"$summary" || e2e_fail "summary: $summary"
grep -qxF "QSO points      2 × (3 SSB + 2 × 2 CW) = 14" <<<"$summary" || e2e_fail "summary: $summary"
grep -qxF "Claimed score   144" <<<"$summary" || e2e_fail "summary: $summary"
"$binary" --summary="$logs/FD.FDD" --format=json >"$E2E_DIR/summary.json"
python3 -m json.tool "$E2E_DIR/summary.json" >/dev/null || e2e_fail "the JSON summary does not parse"
figures=$(python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print(d["phoneQsos"] + d["cwQsos"], d["claimedScore"])' \
  "$E2E_DIR/summary.json")
[ "$figures" = "5 144" ] || e2e_fail "JSON summary: QSOs and score \"$figures\""

# The check: findings and 1; nothing and 0; unreadable and 2.
status=0
report=$("$binary" --check="$logs/BAD.FDD") || status=$?
[ "$status" = 1 ] || e2e_fail "--check of BAD.FDD: status $status"
expected=$'QSO 2: K9: CALL FORMAT WRONG\nQSO 3: W1AW: dupe of QSO 1 on 40m SSB'
[ "$report" = "$expected" ] || e2e_fail "--check of BAD.FDD printed: $report"
status=0
report=$("$binary" --check="$logs/FD.FDD") || status=$?
[ "$status" = 0 ] && [ -z "$report" ] || e2e_fail "--check of FD.FDD: status $status, printed: $report"
status=0
report=$("$binary" --check="$logs/NOSUCH.FDD" 2>&1) || status=$?
[ "$status" = 2 ] && [ "$report" = "qx0z: $logs/NOSUCH.FDD: FILE NOT FOUND (no such file or folder)" ] ||
  e2e_fail "--check of a missing file: status $status, printed: $report"

# qx0z FD: the opening screen, then the main menu with the log loaded.
e2e_run fd 40 25 tmux-256color "$binary" --audio=none "--drive=C:$logs" FD
e2e_wait_for fd "Strike ANY key"
e2e_keys fd x
e2e_wait_for fd "FILE  LOADED"
e2e_expect_at fd 11 3 "║ FILENAME: FD                     ║"
e2e_keys fd x
e2e_wait_for fd "MAIN MENU"
e2e_expect_at fd 5 1 "      N0CALL 2026 \"FIELD DAY LOG\""
e2e_keys fd 3
e2e_wait_for fd "R E A D Y"
e2e_expect_at fd 7 1 "║ SSB│   │   │  3│   │   │   │   │   │ ║"
e2e_expect_at fd 9 1 "║  CW│   │   │   │  2│   │   │   │   │ ║"
e2e_expect_at fd 12 1 "║QSOs│   5│"
e2e_expect_at fd 12 24 "│   SCORE│ 144│ ║"
# The name SAVE FILE offers.
e2e_keys fd F1
e2e_wait_for fd "SAVE FILE"
e2e_expect_at fd 11 3 "║ FILENAME: FD                     ║"

# qx0z NOSUCH: the failure on the LOAD FILE screen, then the editor with the name.
e2e_run nosuch 40 25 tmux-256color "$binary" --audio=none "--drive=C:$logs" NOSUCH
e2e_wait_for nosuch "Strike ANY key"
e2e_keys nosuch x
e2e_wait_for nosuch "FILE NOT FOUND"
e2e_expect_at nosuch 8 3 "║       LOAD FILE  from disk       ║"
e2e_expect_at nosuch 11 3 "║ FILENAME: NOSUCH                 ║"
e2e_expect_at nosuch 14 3 "║│         FILE NOT FOUND         │║"
e2e_keys nosuch x
e2e_wait_for nosuch "Enter filename"
e2e_keys nosuch Escape
e2e_wait_for nosuch "MAIN MENU"
echo "PASS"
