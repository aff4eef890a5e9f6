#!/usr/bin/env bash
# The club's log with a real nats-server: three stations' 100 QSOs each, with dupes across
# the stations and within one made on purpose, put on the stream by the program's own
# stream code. --club-log writes a log file that LOAD FILE loads and PRINT LOG prints
# exactly as it prints a file built by hand from the same QSOs without the dupes; the dupes
# are listed with both stations; the file is never replaced without --force. A club of
# 10,000 QSOs gets a status of its own and no file.
set -euo pipefail
binary=$(realpath "${1:?usage: club_log.sh QX0Z_BINARY}")
feed=${QX0Z_CLUB_FEED:-$(dirname "$binary")/tests/qx0z_club_feed}
source "$(dirname "$0")/lib/club.bash"
club_init "$binary"
e2e_enter_field

port=$(nats_free_port)
nats_start club "$port"
url="nats://127.0.0.1:$port"

# The stations' QSOs in the stream's order (A, B, C in turn), the dupes expected, and
# HAND.FDD: the header of A's parameters and every QSO but the dupes, numbered from 1.
python3 - <<'PY'
def call(n):
    return "KWN"[n % 3] + str(n % 10) + "".join(chr(65 + (n // 26 ** i) % 26) for i in range(3))
codes = "EFHGBA"
qsos = {s: [[codes[(i + k) % 6], call(1000 * k + i), "%02d%02d" % (12 + i // 60, i % 60)] for i in range(100)]
        for k, s in enumerate("ABC")}
def repeat(station, i, of_station, j, same_band=True):
    qsos[station][i][1] = qsos[of_station][j][1]
    if same_band:
        qsos[station][i][0] = qsos[of_station][j][0]
    else:
        qsos[station][i][0] = "P" if qsos[of_station][j][0] != "P" else "O"
repeat("B", 20, "A", 10)   # another station, later
repeat("C", 30, "B", 5)
repeat("C", 50, "A", 50)   # the same minute at two stations: the one first on the stream stays
repeat("A", 60, "A", 2)    # one station twice
repeat("B", 70, "A", 3, same_band=False)  # another band/mode: no dupe
stream, kept, dupes, first = [], [], [], {}
for i in range(100):
    for s in "ABC":
        code, c, hhmm = qsos[s][i]
        stream.append((s, i + 1, code, c, hhmm))
bands = {"A": "160 SSB", "B": "160 CW", "E": "40 SSB", "F": "40 CW", "G": "20 SSB", "H": "20 CW", "O": "10 SSB", "P": "10 CW"}
for s, serial, code, c, hhmm in stream:
    if (c, code) in first:
        fs, fh = first[(c, code)]
        dupes.append(f"{c} {bands[code]}: left out {s} {hhmm[:2]}:{hhmm[2:]}, worked by {fs} {fh[:2]}:{fh[2:]}")
    else:
        first[(c, code)] = (s, hhmm)
        kept.append((code, c, hhmm))
with open("feed.txt", "w") as f:
    for s in "ABC":
        f.write(f"PAR {s} W9{s}AA\n")
    for s, serial, code, c, hhmm in stream:
        f.write(f"LOG {s} {serial} {code} {c} {hhmm}\n")
open("dupes.expected", "w").write("".join(d + "\n" for d in dupes))
def num(value, width):
    return ((str(value) if value >= 1 else "") + "x" * width)[:width]
counts = [0] * 16
for code, _, _ in kept:
    counts[ord(code) - 65] += 1
header = "W9AAAxxxx" + "xxxx" + "CDT" + "B" + "5W-BAT" + "xxxx" + "xxx" * 10 + "x" * 43
header += "".join(num(c, 4) for c in counts) + "x" * 32 + "qx0z"
records = "".join(code + (">" + c + "<" + "x" * 11)[:11] + num(n, 4) + hhmm for n, (code, c, hhmm) in enumerate(kept, 1))
open("HAND.FDD", "wb").write((header + records).encode("latin-1") + b"\r\n\x1a")
PY
[ "$(wc -l <dupes.expected)" = 4 ] || e2e_fail "the test's own data: $(cat dupes.expected)"
"$feed" "$url" <feed.txt || e2e_fail "the QSOs could not be put on the stream"

# The club's log: the dupes listed, status 3; a file --check finds nothing wrong in.
status=0
"$binary" "--club=$url" --station=A --club-log=CLUB.FDD >club-log.out 2>club-log.err || status=$?
[ "$status" = 3 ] || e2e_fail "--club-log: status $status, $(cat club-log.out club-log.err)"
head -n 4 club-log.out | diff dupes.expected - || e2e_fail "the dupes listed differ"
grep -qxF "296 QSOs written to CLUB.FDD, 4 dupes left out" club-log.out || e2e_fail "$(cat club-log.out)"
"$binary" --check=CLUB.FDD || e2e_fail "--check finds something wrong in the club's log"

# Never over a file without --force; with it, the same file again.
cp CLUB.FDD FIRST.FDD
status=0
"$binary" "--club=$url" --station=A --club-log=CLUB.FDD >/dev/null 2>again.err || status=$?
[ "$status" = 1 ] && grep -qF "CLUB.FDD exists; --force replaces it" again.err || e2e_fail "replaced without --force: $status"
status=0
"$binary" "--club=$url" --station=A --club-log=CLUB.FDD --force >/dev/null || status=$?
[ "$status" = 3 ] && cmp -s CLUB.FDD FIRST.FDD || e2e_fail "--force: status $status, or another file"

# print_log NAME: the log NAME loaded from the command line, PRINT LOG to NAME.PRN.
print_log() {
  local name=$1
  e2e_run "$name" 40 25 tmux-256color "$binary" --audio=none "--printer=$name.PRN" "$name"
  e2e_wait_for "$name" "Strike ANY key" 20
  club_press_until "$name" x "MAIN MENU"
  club_press_until "$name" 6 "1 SORT/PRINT"
  club_press_until "$name" 1 "1 PRINT "
  club_press_until "$name" 2 "MAIN MENU"
  club_press_until "$name" 7 "F10·EXIT TO DOS"
  e2e_keys "$name" F10
  [ "$(e2e_status "$name")" = 0 ] || e2e_fail "$name: exit status $(e2e_status "$name")"
}
print_log CLUB
print_log HAND
[ -s CLUB.PRN ] && grep -qF '"FIELD DAY LOG"' CLUB.PRN || e2e_fail "nothing printed"
grep -qF "Total QSOs = 296" CLUB.PRN || e2e_fail "the printout does not count 296 QSOs"
cmp CLUB.PRN HAND.PRN || e2e_fail "the club's log prints otherwise than the one built by hand"

# 10,000 QSOs on a club of their own: a status of their own, and no file.
port2=$(nats_free_port)
nats_start big "$port2"
python3 -c '
print("PAR A W9AAA")
for i in range(10000):
    print("LOG %s %d E K%dX%04d 1200" % ("ABC"[i % 3], i + 1, i % 10, i))' >big.txt
"$feed" "nats://127.0.0.1:$port2" <big.txt || e2e_fail "the 10,000 QSOs could not be put on the stream"
status=0
"$binary" "--club=nats://127.0.0.1:$port2" --station=A --club-log=BIG.FDD >big.out 2>big.err || status=$?
[ "$status" = 4 ] || e2e_fail "10,000 QSOs: status $status, $(cat big.out big.err)"
grep -qF "10000 QSOs, more than the 9999 one log file can number; nothing written" big.err || e2e_fail "$(cat big.err)"
[ ! -e BIG.FDD ] || e2e_fail "a file was written for 10,000 QSOs"
echo "PASS: club_log"
