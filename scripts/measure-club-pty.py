#!/usr/bin/env python3
"""Measures the real program as a club station on pseudo-terminals of 40 x 25, its keys
written and its output read straight from the terminal (scripts/measure-club.sh starts
the server and fills the stream first). Each step's stations have names of their own, with a mark of
the run.

  start     a station started in a new folder on the stream as it is: from its start to
            its first output, and until its status line counts TOTAL QSOs; its resident
            and anonymous memory then, beside a station's on an empty stream (EMPTY_URL)
            and the program's without --club
  latency   a QSO logged at one station until the other's screen shows it: from the
            logging Enter at A to the first output of B, which draws only its status line
  enter     Enter to READY, logging a QSO, with --club and without
  fullload  LOAD FILE of a log of 9,997 QSOs at a club station: from the confirming
            Enter to FILE LOADED, from key 3 to the LOG screen's READY, and until the
            stream has stored them all

Usage: scripts/measure-club-pty.py BINARY URL STEP [--total N] [--empty-url URL]
       [--samples N] [--full-log FILE]
"""
import argparse
import os
import random
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_program import PtyProgram  # noqa: E402

TERM = "xterm"
ENTER = b"\r"
# The stations' names end in a mark of this run, so that a run after another does not
# take over the names of its stations (or meet them in use).
RUN = f"{os.getpid() % 1000:03d}"


def name(prefix):
    return prefix + RUN


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(p / 100 * len(values)))]


def memory_mb(pid):
    """VmRSS and RssAnon of the process, in MB."""
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            fields[key] = value.split()[0] if value.split() else "0"
    return int(fields["VmRSS"]) / 1024, int(fields["RssAnon"]) / 1024


class Station:
    """The program as a club station (or without the club when `url` is None), in a
    folder of its own."""

    def __init__(self, binary, url, name, root, extra=()):
        self.folder = os.path.join(root, name)
        os.makedirs(self.folder, exist_ok=True)
        command = [binary, "--audio=none", *extra]
        if url:
            command += [f"--club={url}", f"--station={name}"]
        self.program = PtyProgram(command, TERM, self.folder)

    def to_main_menu(self):
        p = self.program
        p.wait_for(b"Strike ANY key")
        p.press(b"x")
        p.wait_on_screen("MAIN MENU")
        p.settle()

    def to_log_screen(self):
        self.to_main_menu()
        self.program.press(b"3")
        self.program.wait_on_screen("R E A D Y")
        self.program.settle()

    def type_call(self, call):
        p = self.program
        # The ready state drops the keys typed before it: a call cut short is cleared and
        # typed again.
        for attempt in range(10):
            for ch in call:
                p.press(ch.encode())
            try:
                p.wait_on_screen("CALL│" + call + " ", row=15, limit=1)
                break
            except RuntimeError:
                p.press(b" ")
                p.settle()
        p.press(ENTER)
        p.wait_on_screen("OK TO QSO")
        p.settle()

    def close(self):
        self.program.close()


def calls(prefix, count):
    """Distinct calls of the LOG screen's form: PREFIX (two letters, which the benchmarks'
    calls never have), a digit, three letters; from a random place, so that a run after
    another on the same stream meets no dupe."""
    out = []
    start = random.randrange(26 ** 3 * 10)
    for i in range(start, start + count):
        letters = "".join(chr(65 + (i // 26 ** k) % 26) for k in (2, 1, 0))
        out.append(f"{prefix}{i % 10}{letters}")
    return out


def step_start(args, root):
    plain = Station(args.binary, None, name("P"), root)
    plain.to_main_menu()
    rss_plain, anon_plain = memory_mb(plain.program.process.pid)
    plain.close()
    print(f"memory at the MAIN MENU without --club: VmRSS {rss_plain:.1f} MB, RssAnon {anon_plain:.1f} MB")
    empty = None
    if args.empty_url:
        empty = Station(args.binary, args.empty_url, name("E"), root)
        empty.to_main_menu()
        empty.program.wait_on_screen("·0 QSO", row=25)
        empty.program.settle()
        rss0, anon0 = memory_mb(empty.program.process.pid)
        empty.close()
    station = Station(args.binary, args.url, name("N"), root)
    p = station.program
    counted = p.wait_on_screen(f"·{args.total} QSO", row=25)
    first = p.first_output - p.started
    print(f"started on {args.total} club QSOs: first output after {first * 1000:.0f} ms, "
          f"all {args.total} counted on its status line after {(counted - p.started) * 1000:.0f} ms")
    station.to_main_menu()
    rss, anon = memory_mb(p.process.pid)
    if empty:
        print(f"memory at the MAIN MENU: empty stream VmRSS {rss0:.1f} MB, RssAnon {anon0:.1f} MB; "
              f"{args.total} club QSOs VmRSS {rss:.1f} MB, RssAnon {anon:.1f} MB "
              f"(+{rss - rss0:.1f} MB resident, +{anon - anon0:.1f} MB anonymous)")
    station.close()


def step_latency(args, root):
    a = Station(args.binary, args.url, name("PA"), root)
    b = Station(args.binary, args.url, name("PB"), root)
    a.to_log_screen()
    b.to_log_screen()
    b.program.wait_on_screen(name("PB") + "·1 SRV", row=25)
    samples = []
    for call in calls("KZ", args.samples):
        a.type_call(call)
        b.program.settle()
        a.program.press(ENTER)
        sent = time.monotonic()
        while not b.program.read_once(5):
            if time.monotonic() - sent > 5:
                raise RuntimeError(f"B did not show {call}")
        samples.append((time.monotonic() - sent) * 1000)
        a.program.wait_on_screen("R E A D Y")
    print(f"a QSO at one station on the other's screen, over {len(samples)} QSOs: "
          f"p50 {percentile(samples, 50):.2f} ms, p99 {percentile(samples, 99):.2f} ms, max {max(samples):.2f} ms")
    a.close()
    b.close()


def step_enter(args, root):
    for label, url, station_name in (("with --club", args.url, name("EN")), ("without --club", None, name("EX"))):
        station = Station(args.binary, url, station_name, root)
        station.to_log_screen()
        samples = []
        for call in calls("WZ", args.samples):
            station.type_call(call)
            pressed = time.monotonic()
            station.program.press(ENTER)
            samples.append((station.program.wait_on_screen("R E A D Y") - pressed) * 1000)
            station.program.settle()
        print(f"Enter to READY {label}, over {len(samples)} QSOs: median {statistics.median(samples):.2f} ms, "
              f"p99 {percentile(samples, 99):.2f} ms")
        station.close()


def step_fullload(args, root):
    station = Station(args.binary, args.url, name("F"), root)
    os.link(args.full_log, os.path.join(station.folder, "FULL.FDD"))
    station.to_main_menu()
    p = station.program
    p.press(b"2")
    p.wait_on_screen("LOAD FILE")
    p.settle()
    for ch in b"FULL":
        p.press(bytes([ch]))
    p.wait_on_screen("FILENAME: FULL")
    p.press(ENTER)
    p.wait_on_screen("WILL BE LOST")
    p.settle()
    pressed = time.monotonic()
    p.press(ENTER)
    loaded = p.wait_on_screen("FILE  LOADED")
    p.settle()
    p.press(b"x")
    p.wait_on_screen("MAIN MENU")
    p.settle()
    three = time.monotonic()
    p.press(b"3")
    ready = p.wait_on_screen("R E A D Y")
    stored = p.wait_until(lambda s: s.row_text(25).startswith(name("F") + "·1 SRV·") and "SENDING" not in s.row_text(25),
                          "all stored", limit=120)
    print(f"a full log of 9,997 QSOs loaded at a club station: FILE LOADED {(loaded - pressed) * 1000:.0f} ms "
          f"after the confirming Enter, the LOG screen {(ready - three) * 1000:.0f} ms after key 3, "
          f"all stored on the stream {(stored - pressed):.2f} s after the Enter")
    station.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("url")
    parser.add_argument("step", choices=["start", "latency", "enter", "fullload"])
    parser.add_argument("--total", type=int, default=0)
    parser.add_argument("--empty-url")
    parser.add_argument("--samples", type=int, default=200)
    parser.add_argument("--full-log")
    parser.add_argument("--folder", help="where the stations' folders go (their journals' disk)")
    args = parser.parse_args()
    args.binary = os.path.realpath(args.binary)
    with tempfile.TemporaryDirectory(dir=args.folder) as root:
        {"start": step_start, "latency": step_latency, "enter": step_enter, "fullload": step_fullload}[args.step](
            args, root)


if __name__ == "__main__":
    try:
        main()
    except RuntimeError as failure:
        sys.exit(f"measure-club-pty: {failure}")
