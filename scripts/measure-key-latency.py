#!/usr/bin/env python3
"""Measures the key-to-screen time of the real binary in tmux: from the moment tmux is
told to type a call character on the LOG screen, with a full log loaded (9,997 QSOs from
scripts/make-full-log.py), until tmux receives the program's drawing of it. Each sample
types one character and then erases it with Backspace, with a pause between samples so
that the program has gone back to sleep. The times are taken through a tmux control
client, which reports the pane's output as it arrives; the same measurement of `cat` on a
raw terminal gives the floor that tmux and the kernel set.

Usage: scripts/measure-key-latency.py [--samples N] [QX0Z_BINARY] [OPTION...]
(default 200 samples, build/qx0z --audio=none)
"""
import argparse
import os
import select
import shlex
import statistics
import subprocess
import sys
import tempfile
import time

DEADLINE_SECONDS = 30
PAUSE_SECONDS = 0.03  # between samples: the program is asleep again when the next key comes
TMUX_CONF = """set -g remain-on-exit on
set -g default-terminal tmux-256color
set -g status off
set -g history-limit 0
"""


class Tmux:
    """A private tmux server in `folder`."""

    def __init__(self, folder):
        self.socket = os.path.join(folder, "tmux.sock")
        self.conf = os.path.join(folder, "tmux.conf")
        with open(self.conf, "w") as f:
            f.write(TMUX_CONF)

    def run(self, *args):
        return subprocess.run(["tmux", "-S", self.socket, "-f", self.conf, *args], check=True,
                              capture_output=True, text=True).stdout

    def screen(self, session):
        return self.run("capture-pane", "-p", "-t", session)

    def wait_for(self, session, text):
        end = time.monotonic() + DEADLINE_SECONDS
        while text not in self.screen(session):
            if time.monotonic() > end:
                raise RuntimeError(f"{text!r} did not show:\n{self.screen(session)}")
            time.sleep(0.05)

    def kill(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)


class ControlClient:
    """tmux -C attached to a session: commands in, %output notifications out."""

    def __init__(self, tmux, session):
        self.process = subprocess.Popen(["tmux", "-S", tmux.socket, "-f", tmux.conf, "-C", "attach", "-t", session],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.buffer = b""
        self.session = session

    def command(self, text):
        self.process.stdin.write(text.encode() + b"\n")
        self.process.stdin.flush()

    def lines(self, seconds):
        """The lines that come within `seconds`, as they come."""
        end = time.monotonic() + seconds
        fd = self.process.stdout.fileno()
        while True:
            while b"\n" in self.buffer:
                line, self.buffer = self.buffer.split(b"\n", 1)
                yield line
            left = end - time.monotonic()
            if left <= 0:
                return
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                chunk = os.read(fd, 65536)
                if not chunk:
                    raise RuntimeError("the control client ended")
                self.buffer += chunk

    def drain(self, seconds):
        for _ in self.lines(seconds):
            pass

    def output_after(self, keys, wanted):
        """Seconds from sending `keys` until pane output holding `wanted` arrives."""
        self.command(f"send-keys -t {self.session} {keys}")
        start = time.perf_counter()
        for line in self.lines(DEADLINE_SECONDS):
            if line.startswith(b"%output ") and wanted in line.split(b" ", 2)[2]:
                return time.perf_counter() - start
        raise RuntimeError(f"no output with {wanted!r} after {keys}")

    def close(self):
        self.process.stdin.close()
        self.process.wait()


def sample(client, samples, characters, erase):
    times = []
    for i in range(samples):
        c = characters[i % len(characters)]
        times.append(client.output_after(c, c.encode()))
        client.drain(0.005)
        client.command(f"send-keys -t {client.session} {erase}")
        client.drain(PAUSE_SECONDS)
    return times


def report(label, times):
    ms = sorted(t * 1000 for t in times)
    p90 = ms[int(len(ms) * 0.9) - 1] if len(ms) >= 10 else ms[-1]
    print(f"{label}: median {statistics.median(ms):.2f} ms, 90 % within {p90:.2f} ms, "
          f"fastest {ms[0]:.2f} ms, slowest {ms[-1]:.2f} ms ({len(ms)} keys)")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--samples", type=int, default=200)
    parser.add_argument("binary", nargs="?", default=os.path.join(here, "..", "build", "qx0z"))
    parser.add_argument("options", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = [os.path.realpath(args.binary)] + (args.options or ["--audio=none"])

    with tempfile.TemporaryDirectory(prefix="qx0z-latency.") as folder:
        tmux = Tmux(folder)
        try:
            subprocess.run([sys.executable, os.path.join(here, "make-full-log.py"), "--qsos", "9997",
                            os.path.join(folder, "FULL.FDD")], check=True, capture_output=True)
            program = shlex.join(command)
            tmux.run("new-session", "-d", "-s", "qx0z", "-x", "40", "-y", "25", "-c", folder,
                     f"exec env TERM=tmux-256color {program}")
            tmux.run("new-session", "-d", "-s", "floor", "-x", "40", "-y", "25",
                     "exec env TERM=tmux-256color sh -c 'stty raw -echo; exec cat'")
            tmux.wait_for("qx0z", "Strike ANY key")
            steps = [("x", "MAIN MENU"), ("2", "LOAD FILE  from disk"), ("FULL Enter", "WILL BE LOST"),
                     ("Enter", "FILE  LOADED"), ("x", "║     MAIN MENU     ║"), ("3", "R E A D Y")]
            for keys, shows in steps:
                tmux.run("send-keys", "-t", "qx0z", *keys.split())
                tmux.wait_for("qx0z", shows)
            if "9997" not in tmux.screen("qx0z"):
                raise RuntimeError("the full log is not on the LOG screen")

            client = ControlClient(tmux, "qx0z")
            client.drain(0.5)
            report("qx0z, a call character on the LOG screen (9,997 QSOs)",
                   sample(client, args.samples, "KWNA", "BSpace"))
            client.close()
            client = ControlClient(tmux, "floor")
            client.drain(0.5)
            report("floor: cat on a raw terminal in the same tmux", sample(client, args.samples, "KWNA", "Enter"))
            client.close()
        finally:
            tmux.kill()


if __name__ == "__main__":
    try:
        main()
    except (RuntimeError, subprocess.CalledProcessError) as failure:
        sys.exit(f"measure-key-latency: {failure}")
