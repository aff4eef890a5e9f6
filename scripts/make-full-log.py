#!/usr/bin/env python3
"""Writes a log file of QSOS QSOs (default 9,997: a log at the default text storage's full
capacity) in the program's own file format, for measuring load, memory and printing.

The header: 200 characters of "x" with the band/mode counters at 101..164 (four places
each, digits left-aligned, "x" after them, "xxxx" for none), the own call at 1..9 when
given, and the signature "qx0z" at 197..200. Then one 20-character record per QSO:
band/mode code, ">" call "<" filled with "x" to 11 places, the QSO number in four places,
the hour and minute; then CR LF and the byte 26.

Usage: scripts/make-full-log.py [--qsos N] [--seed S] [--own-call CALL] FILE.FDD
"""
import argparse
import random
import string
import sys

HEADER_LENGTH = 200
SIGNATURE = b"qx0z"
BAND_MODES = string.ascii_uppercase[:16]  # A (160 m SSB) to P (10 m CW)


def number_field(value, width):
    """Digits left-aligned, "x" after them; a value below 1 is "x" only."""
    text = str(value) if value >= 1 else ""
    return (text + "x" * width)[:width]


def unique_calls(count, rng):
    """Calls of the shapes the LOG screen takes: A, K, N or W with a second letter or
    not, one digit, one to three letters; all different."""
    calls = set()
    while len(calls) < count:
        call = rng.choice("AKNW")
        if rng.random() < 0.5:
            call += rng.choice(string.ascii_uppercase)
        call += rng.choice(string.digits)
        call += "".join(rng.choice(string.ascii_uppercase) for _ in range(rng.randint(1, 3)))
        if len(call) >= 4:
            calls.add(call)
    calls = sorted(calls)
    rng.shuffle(calls)
    return calls


def log_file_bytes(qsos, seed, own_call):
    rng = random.Random(seed)
    counts = [0] * len(BAND_MODES)
    records = []
    start = 18 * 60  # Field Day starts at 18:00; one QSO every few seconds for 24 hours
    for number, call in enumerate(unique_calls(qsos, rng), start=1):
        code = rng.randrange(len(BAND_MODES))
        counts[code] += 1
        minute = (start + (number - 1) * 24 * 60 // max(qsos, 1)) % (24 * 60)
        record = BAND_MODES[code] + (">" + call + "<" + "x" * 11)[:11]
        record += number_field(number % 10000, 4) + "%02d%02d" % divmod(minute, 60)
        assert len(record) == 20
        records.append(record)
    header = list("x" * HEADER_LENGTH)
    header[0:9] = (own_call + "x" * 9)[:9]
    for k, count in enumerate(counts):
        at = 100 + 4 * k  # code number k + 1 at 97 + 4 (k + 1), counted from 1
        header[at:at + 4] = number_field(count, 4)
    text = "".join(header[:196]).encode("ascii") + SIGNATURE + "".join(records).encode("ascii")
    return text + b"\r\n\x1a"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file")
    parser.add_argument("--qsos", type=int, default=9997)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--own-call", default="", help="own call, 1 to 9 characters")
    args = parser.parse_args()
    if not 0 <= args.qsos <= 9999:
        sys.exit("make-full-log: --qsos takes 0 to 9999 (the counters have four places)")
    data = log_file_bytes(args.qsos, args.seed, args.own_call.upper())
    with open(args.file, "wb") as out:
        out.write(data)
    print(f"{args.file}: {args.qsos} QSOs, {len(data)} bytes")


if __name__ == "__main__":
    main()
