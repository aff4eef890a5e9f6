"""The real binary on a pseudo-terminal of 40 x 25, for the measuring scripts: keys are
written to it and its output read straight from the terminal, with no tmux between, and
a small model of the terminal keeps the screen that output draws, so that a script can
wait for a text to stand on a row. Imported by scripts/measure-*.py."""
import codecs
import fcntl
import os
import re
import select
import signal
import struct
import subprocess
import termios
import time

QUIET_SECONDS = 0.2  # no output for this long after the program went back to waiting
DEADLINE_SECONDS = 30
POLL_SYSCALLS = {7, 271}  # poll and ppoll on x86-64
if os.uname().machine in ("aarch64", "arm64"):
    POLL_SYSCALLS = {73}  # ppoll

_CSI = re.compile(r"\x1b\[([?>=]?)([0-9;]*)([ -/]*)([@-~])")


class Screen:
    """The cells that the program's output draws, for the escape sequences curses sends to
    a plain xterm: cursor addressing and moves, erasing, repeating; colours are left out."""

    def __init__(self, rows=25, cols=40):
        self.rows, self.cols = rows, cols
        self.cells = [[" "] * cols for _ in range(rows)]
        self.row = self.col = 0
        self.saved = (0, 0)
        self.last = " "
        self.pending = ""
        self.decoder = codecs.getincrementaldecoder("utf-8")("replace")

    def row_text(self, row):
        """Row `row`, 1 to 25."""
        return "".join(self.cells[row - 1])

    def text(self):
        return "\n".join(self.row_text(r) for r in range(1, self.rows + 1))

    def _put(self, ch):
        if self.col >= self.cols:
            self.col = self.cols - 1
        self.cells[self.row][self.col] = ch
        self.last = ch
        self.col += 1

    def _clamp(self):
        self.row = max(0, min(self.rows - 1, self.row))
        self.col = max(0, min(self.cols, self.col))

    def feed(self, data):
        text = self.pending + self.decoder.decode(data)
        self.pending = ""
        i = 0
        while i < len(text):
            c = text[i]
            if c == "\x1b":
                if i + 1 >= len(text):
                    self.pending = text[i:]
                    return
                nxt = text[i + 1]
                if nxt == "[":
                    m = _CSI.match(text, i)
                    if not m:
                        self.pending = text[i:]
                        return
                    self._csi(m.group(1), m.group(2), m.group(4))
                    i = m.end()
                    continue
                if nxt in "()*+":
                    if i + 2 >= len(text):
                        self.pending = text[i:]
                        return
                    i += 3
                    continue
                if nxt == "7":
                    self.saved = (self.row, self.col)
                elif nxt == "8":
                    self.row, self.col = self.saved
                i += 2
                continue
            if c == "\r":
                self.col = 0
            elif c == "\n":
                self.row = min(self.rows - 1, self.row + 1)
            elif c == "\b":
                self.col = max(0, self.col - 1)
            elif c >= " ":
                self._put(c)
            i += 1

    def _csi(self, private, params, final):
        if private:
            return  # modes: the cursor shown or hidden, the keypad
        numbers = [int(p) if p else 0 for p in params.split(";")] if params else []
        first = numbers[0] if numbers else 0
        n = max(1, first)
        if final in "Hf":
            self.row = (numbers[0] if numbers and numbers[0] else 1) - 1
            self.col = (numbers[1] if len(numbers) > 1 and numbers[1] else 1) - 1
        elif final == "A":
            self.row -= n
        elif final == "B":
            self.row += n
        elif final == "C":
            self.col += n
        elif final == "D":
            self.col -= n
        elif final == "G":
            self.col = n - 1
        elif final == "d":
            self.row = n - 1
        elif final == "K":
            start, end = {0: (self.col, self.cols), 1: (0, self.col + 1), 2: (0, self.cols)}.get(first, (0, 0))
            for col in range(start, min(end, self.cols)):
                self.cells[self.row][col] = " "
        elif final == "J":
            if first == 2 or first == 3:
                self.cells = [[" "] * self.cols for _ in range(self.rows)]
        elif final == "X":
            for col in range(self.col, min(self.cols, self.col + n)):
                self.cells[self.row][col] = " "
        elif final == "b":
            for _ in range(n):
                self._put(self.last)
        self._clamp()


class PtyProgram:
    """`command` on its own pseudo-terminal, in `folder`."""

    def __init__(self, command, term, folder, rows=25, cols=40):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))

        def child_setup():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        env = dict(os.environ, TERM=term)
        self.started = time.monotonic()
        self.process = subprocess.Popen(command, stdin=slave, stdout=slave, stderr=slave, env=env,
                                        cwd=folder, preexec_fn=child_setup)
        os.close(slave)
        self.output = bytearray()
        self.screen = Screen(rows, cols)
        self.first_output = None  # when the first byte came (time.monotonic())

    def read_for(self, seconds):
        """Reads whatever comes within `seconds`; returns how many bytes came."""
        end = time.monotonic() + seconds
        got = 0
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return got
            if not self.read_once(left):
                continue
            got += 1

    def read_once(self, timeout):
        """One read of what has come, waiting up to `timeout`; whether anything came."""
        ready, _, _ = select.select([self.master], [], [], max(0, timeout))
        if not ready:
            return False
        chunk = os.read(self.master, 65536)
        if not chunk:
            raise RuntimeError("the program closed its terminal")
        if self.first_output is None:
            self.first_output = time.monotonic()
        self.output += chunk
        self.screen.feed(chunk)
        return True

    def waits_for_input(self):
        try:
            with open(f"/proc/{self.process.pid}/syscall") as f:
                return int(f.read().split()[0]) in POLL_SYSCALLS
        except (ValueError, IndexError, FileNotFoundError):
            return False  # "running"

    def settle(self):
        """Until the program waits for a key and has written nothing for QUIET_SECONDS."""
        end = time.monotonic() + DEADLINE_SECONDS
        while time.monotonic() < end:
            if self.read_for(QUIET_SECONDS) == 0 and self.waits_for_input():
                return
        raise RuntimeError("the program did not settle")

    def wait_for(self, text, settle=True):
        """Until the bytes written so far hold `text`."""
        end = time.monotonic() + DEADLINE_SECONDS
        while text not in self.output:
            if time.monotonic() > end:
                raise RuntimeError(f"{text!r} did not come")
            self.read_once(0.05)
        if settle:
            self.settle()

    def wait_on_screen(self, text, row=None, limit=DEADLINE_SECONDS):
        """Until `text` stands on the screen (on row `row` when given); the moment it did."""
        return self.wait_until(lambda screen: text in (screen.row_text(row) if row else screen.text()),
                               repr(text), limit)

    def wait_until(self, shows, what, limit=DEADLINE_SECONDS):
        """Until `shows(screen)` holds; the moment it did."""
        end = time.monotonic() + limit
        while True:
            if shows(self.screen):
                return time.monotonic()
            if time.monotonic() > end:
                raise RuntimeError(f"{what} did not show:\n{self.screen.text()}")
            self.read_once(0.05)

    def press(self, keys):
        os.write(self.master, keys)

    def bytes_for(self, keys):
        """The bytes written from sending `keys` until the program has settled."""
        start = len(self.output)
        self.press(keys)
        self.settle()
        return bytes(self.output[start:])

    def close(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
        self.process.wait()
        os.close(self.master)
