#!/usr/bin/env python3
"""Counts the bytes the real binary sends to its terminal for typing one call character
and for checking and logging one QSO on the LOG screen, run on a pseudo-terminal of
40 x 25. Each figure is everything written from the keystroke until the program waits
for the next key and has been quiet for a while.

Usage: scripts/measure-output.py [--term TERM] [--verbose] [QX0Z_BINARY] [OPTION...]
(default build/qx0z --audio=none, TERM xterm-256color)
"""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_program import PtyProgram  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--term", default="xterm-256color")
    parser.add_argument("--verbose", action="store_true", help="show the bytes of each figure")
    parser.add_argument("binary", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "build", "qx0z"))
    parser.add_argument("options", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = [os.path.realpath(args.binary)] + (args.options or ["--audio=none"])

    figures = []

    def figure(label, data):
        figures.append((label, len(data)))
        print(f"{label}: {len(data)} bytes")
        if args.verbose:
            print("   ", repr(data))

    with tempfile.TemporaryDirectory() as folder:
        program = PtyProgram(command, args.term, folder)
        try:
            program.wait_for(b"Strike ANY key")
            program.bytes_for(b"x")
            program.wait_for(b"MAIN MENU")
            figure("LOG screen drawn (key 3 on the MAIN MENU)", program.bytes_for(b"3"))
            call = b"K9XYZ"
            typed = [program.bytes_for(call[i:i + 1]) for i in range(len(call))]
            figure("typing one call character (the first, K)", typed[0])
            for i in range(1, len(call)):
                figure(f"typing one call character ({call[i:i + 1].decode()}, character {i + 1})", typed[i])
            check = program.bytes_for(b"\r")
            figure("Enter: the dupe check (NEW CALL, OK TO QSO)", check)
            logged = program.bytes_for(b"\r")
            figure("Enter: logging the QSO (list, count, total, score, READY)", logged)
            total = sum(len(t) for t in typed) + len(check) + len(logged)
            print(f"one QSO in all ({len(call)} characters and two Enters): {total} bytes")
            print(f"largest for one call character: {max(len(t) for t in typed)} bytes (TERM={args.term})")
        finally:
            program.close()


if __name__ == "__main__":
    try:
        main()
    except RuntimeError as failure:
        sys.exit(f"measure-output: {failure}")
