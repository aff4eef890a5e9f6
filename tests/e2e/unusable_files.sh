#!/usr/bin/env bash
# Files the program cannot use, in the real binary: a FIFO named like a log file is
# refused by LOAD FILE and SAVE FILE at once (nobody writes to it or reads it), a printer
# FIFO without a reader neither holds up the start nor the printing, and a log file cut
# inside a record is refused as corrupt while the log in memory stays.
set -euo pipefail
binary=${1:?usage: unusable_files.sh QX0Z_BINARY}
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
source "$(dirname "$0")/lib/tmux.bash"
e2e_init
e2e_enter_field
mkfifo PIPE.FDD PRINTER
# A header and one and a half records, with the line end and the end mark: 229 bytes.
{
  printf 'x%.0s' {1..196}
  printf 'qx0zE>K9XYZ<xxxx1xxx1407E>W1AW\r\n\032'
} >CUT.FDD
[ "$(stat -c %s CUT.FDD)" = 229 ] || e2e_fail "CUT.FDD holds $(stat -c %s CUT.FDD) bytes"

# refused NAME DIALOG FILE TEXT: Enter in DIALOG's name editor (LOAD asks first) with
# FILE typed shows TEXT in the panel; a key brings the editor back with the name kept,
# which is then erased.
refused() {
  local name=$1 dialog=$2 file=$3 text=$4
  e2e_keys "$name" "$file" Enter
  if [ "$dialog" = LOAD ]; then
    e2e_wait_for "$name" "WILL BE LOST"
    e2e_keys "$name" Enter
  fi
  e2e_wait_for "$name" "$text" 5
  e2e_keys "$name" x
  e2e_wait_for "$name" "Enter filename (w/o extension)"
  e2e_expect_at "$name" 11 15 "$file"
  e2e_keys "$name" BSpace BSpace BSpace BSpace BSpace
  e2e_wait_for "$name" "FILENAME:          "
}

e2e_run files 40 25 tmux-256color "$binary" --audio=none --printer=PRINTER
e2e_wait_for files "Strike ANY key" 10
e2e_keys files x
e2e_wait_for files "7 EXIT TO DOS"

# Two QSOs in the log.
e2e_keys files 3
e2e_wait_for files "R E A D Y"
for call in K9XYZ W1AW; do
  e2e_keys files "$call" Enter
  e2e_wait_for files "OK TO QSO"
  e2e_keys files Enter
  e2e_wait_for files "R E A D Y"
done
e2e_wait_for files "║   2    W1AW"

# SAVE FILE: the existence test refuses the FIFO.
e2e_keys files F1
e2e_wait_for files "SAVE FILE  to disk"
refused files SAVE PIPE "PATH NOT FOUND"
e2e_keys files Escape
e2e_wait_for files "R E A D Y"
e2e_keys files F3
e2e_wait_for files "LOG OPTIONS"
e2e_keys files 6
e2e_wait_for files "7 EXIT TO DOS"

# LOAD FILE: the FIFO, then the cut file; the log stays as it was.
e2e_keys files 2
e2e_wait_for files "LOAD FILE  from disk"
refused files LOAD PIPE "PATH NOT FOUND"
e2e_keys files CUT Enter
e2e_wait_for files "WILL BE LOST"
e2e_keys files Enter
e2e_wait_for files "Corrupt data in file" 5
e2e_expect_at files 18 9 "*** FILE  NOT LOADED ***"
e2e_keys files x
e2e_wait_for files "Enter filename (w/o extension)"
e2e_keys files Escape
e2e_wait_for files "7 EXIT TO DOS"
e2e_keys files 3
e2e_wait_for files "R E A D Y"
e2e_expect_at files 18 1 "║   2    W1AW"
e2e_expect_at files 19 1 "║   1    K9XYZ"
e2e_expect_at files 12 1 "║QSOs│   2│"

# PRINT LOG to the FIFO nobody reads: the printer is not ready, and the menu comes back.
e2e_keys files F3
e2e_wait_for files "LOG OPTIONS"
e2e_keys files 6
e2e_wait_for files "7 EXIT TO DOS"
e2e_keys files 6
e2e_wait_for files "1 SORT/PRINT"
e2e_keys files 1
e2e_wait_for files "Printer NOT READY" 10
e2e_wait_for files "ERROR CODE #68"
e2e_keys files x
e2e_wait_for files "1 PRINT         ║"  # the copy stays sorted

[ -p PIPE.FDD ] && [ -p PRINTER ] || e2e_fail "a FIFO was replaced"
e2e_keys files 2
e2e_wait_for files "7 EXIT TO DOS"
e2e_keys files 7
e2e_wait_for files "F10·EXIT TO DOS"
e2e_keys files F10
[ "$(e2e_status files)" = 0 ] || e2e_fail "exit status $(e2e_status files)"
echo "PASS"
