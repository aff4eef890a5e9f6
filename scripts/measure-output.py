#!/usr/bin/env python3
"""Counts the bytes the real binary sends to its terminal for typing one call character
and for checking and logging one QSO on the LOG screen, run on a pseudo-terminal of
40 x 25. Each figure is everything written from the keystroke until the program waits
for the next key and has been quiet for a while.

Usage: scripts/measure-output.py [--term TERM] [--verbose] [QX0Z_BINARY] [OPTION...]
(default build/qx0z --audio=none, TERM xterm-256color)
"""
import argparse
import fcntl
import os
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

QUIET_SECONDS = 0.2  # no output for this long after the program went back to waiting
DEADLINE_SECONDS = 20
POLL_SYSCALLS = {7, 271}  # poll and ppoll on x86-64
if os.uname().machine in ("aarch64", "arm64"):
    POLL_SYSCALLS = {73}  # ppoll


class PtyProgram:
    def __init__(self, command, term, folder):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 40, 0, 0))

        def child_setup():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        env = dict(os.environ, TERM=term)
        self.process = subprocess.Popen(command, stdin=slave, stdout=slave, stderr=slave, env=env,
                                        cwd=folder, preexec_fn=child_setup)
        os.close(slave)
        self.output = bytearray()

    def read_for(self, seconds):
        """Reads whatever comes within `seconds`; returns how many bytes came."""
        end = time.monotonic() + seconds
        got = 0
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return got
            ready, _, _ = select.select([self.master], [], [], left)
            if ready:
                chunk = os.read(self.master, 65536)
                if not chunk:
                    raise RuntimeError("the program closed its terminal")
                self.output += chunk
                got += len(chunk)

    def waits_for_input(self):
        try:
            with open(f"/proc/{self.process.pid}/syscall") as f:
                return int(f.read().split()[0]) in POLL_SYSCALLS
        except (ValueError, IndexError):
            return False  # "running"

    def settle(self):
        """Until the program waits for a key and has written nothing for QUIET_SECONDS."""
        end = time.monotonic() + DEADLINE_SECONDS
        while time.monotonic() < end:
            if self.read_for(QUIET_SECONDS) == 0 and self.waits_for_input():
                return
        raise RuntimeError("the program did not settle")

    def wait_for(self, text):
        end = time.monotonic() + DEADLINE_SECONDS
        while text not in self.output:
            if time.monotonic() > end:
                raise RuntimeError(f"{text!r} did not come")
            self.read_for(0.05)
        self.settle()

    def bytes_for(self, keys):
        """The bytes written from sending `keys` until the program has settled."""
        start = len(self.output)
        os.write(self.master, keys)
        self.settle()
        return bytes(self.output[start:])

    def close(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()
        os.close(self.master)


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
