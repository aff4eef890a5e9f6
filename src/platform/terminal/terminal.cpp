// The ncursesw terminal: the 40 x 25 grid centred in the terminal (rows 1 to 24 on a
// 24-row one), or at its left with the panel beside it, keys through terminfo and the
// well-known escape sequences, the local clock with the program's own offset, and the
// terminal given back on every way out (leave, destructor, SIGTERM/SIGHUP/SIGINT/SIGQUIT
// on the main thread, crash signals in the handler itself).
#define NCURSES_NOMACROS
#include "platform/terminal/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal/local_clock.h"
#include "platform/terminal/terminal_codes.h"

namespace qx0z {

namespace {

using terminal::CellStyle;
using terminal::ColourDepth;

constexpr int escapeDelayMs = 25;  // Esc alone arrives this late; sequences are faster
// A loop that polls after every step (the sort) asks far more often than keys can come;
// an empty answer younger than this is given again without asking the terminal. Only
// empty answers are reused, and a wait for input forgets them, so the key that ends a
// wait is read at once; a key that comes while the sort runs is seen within this time.
constexpr long pollReuseNs = 1'000'000;
const char* const enlargeRequest = "Please enlarge the terminal to 40 x 24";

// ---- What a signal handler may touch -------------------------------------------------

// The terminating signal (SIGTERM, SIGHUP, SIGINT, SIGQUIT) waiting for the main thread.
volatile std::sig_atomic_t pendingSignal = 0;
// The terminal changed its size; the next drawing or key read takes the new one.
volatile std::sig_atomic_t windowResized = 0;

// Everything needed to give the terminal back from inside a signal handler, prepared
// while the session starts so that the handler neither allocates nor asks curses.
struct RawRestore {
    char bytes[512];
    std::size_t size = 0;
    termios modes{};
    volatile std::sig_atomic_t armed = 0;
};
RawRestore rawRestore;

constexpr int terminatingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};
constexpr std::size_t handledCount = std::size(terminatingSignals) + std::size(crashSignals) + 2;  // SIGPIPE, SIGWINCH
struct SavedAction {
    int signal;
    struct sigaction action;
};
std::array<SavedAction, handledCount> savedActions{};
// Room for the crash handler when the crash is a stack overflow.
alignas(16) char alternateStack[64 * 1024];

// True when `fd` takes output within `ms`, or fails at once (a terminal that has gone
// away answers EIO without waiting). Async-signal-safe.
bool takesOutput(int fd, int ms) {
    pollfd out{fd, POLLOUT, 0};
    return ::poll(&out, 1, ms) != 0;
}

// Async-signal-safe: raw bytes and tcsetattr only. Runs at most once per session.
void restoreFromHandler() {
    if (!rawRestore.armed) return;
    rawRestore.armed = 0;
    // A terminal that takes nothing more would block the write, and the handler with it.
    if (takesOutput(STDOUT_FILENO, 0)) {
        ssize_t written = ::write(STDOUT_FILENO, rawRestore.bytes, rawRestore.size);
        (void)written;
    }
    ::tcsetattr(STDIN_FILENO, TCSANOW, &rawRestore.modes);
}

// A terminal that stopped taking output (a frozen window, a stalled connection) holds
// the program in a write that curses repeats after every signal, so a termination
// request would never reach the main thread. Output to such a terminal goes to
// /dev/null from then on: the write completes, and the program can act on the request.
constexpr int stalledAfterMs = 250;
int nullDevice = -1;            // opened while the session starts
bool stderrIsTerminal = false;  // stderr is then diverted along with stdout
volatile std::sig_atomic_t outputDiverted = 0;

void divertStalledOutput() {
    if (nullDevice < 0 || outputDiverted || takesOutput(STDOUT_FILENO, stalledAfterMs)) return;
    ::dup2(nullDevice, STDOUT_FILENO);
    if (stderrIsTerminal) ::dup2(nullDevice, STDERR_FILENO);
    outputDiverted = 1;
}

void reraiseWithDefault(int signal) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(signal, &dfl, nullptr);
    // Blocked until the handler returns, then the default action ends the process.
    ::raise(signal);
}

void onCrashSignal(int signal) {
    restoreFromHandler();
    reraiseWithDefault(signal);
}

// An eventfd that the handlers write to after setting their flag, and that every wait
// watches: a signal that lands just before a wait begins still ends it, where the flag
// alone would only be seen after a wait that may last until the next key.
int signalWakeFd = -1;  // opened while the session starts

void wakeFromHandler() {
    if (signalWakeFd < 0) return;
    int savedErrno = errno;  // the interrupted code may be about to read it
    std::uint64_t one = 1;
    [[maybe_unused]] auto put = ::write(signalWakeFd, &one, sizeof one);
    errno = savedErrno;
}

void onWindowChange(int) {
    windowResized = 1;
    wakeFromHandler();
}

// The main thread acts on the first request, normally within one wait for input. A
// request repeated when the first has waited unnoticed for this long means the program
// is stuck somewhere that never polls, and it ends at once.
constexpr long stuckAfterNs = 3'000'000'000L;
timespec pendingSince{};                // touched by the handler only
volatile std::sig_atomic_t acting = 0;  // the main thread has taken the request on

long nanosecondsSince(const timespec& then) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);  // async-signal-safe
    return (now.tv_sec - then.tv_sec) * 1'000'000'000L + (now.tv_nsec - then.tv_nsec);
}

void onTerminatingSignal(int signal) {
    if (acting) return;  // the hook is at work; let it finish
    if (pendingSignal == 0) {
        ::clock_gettime(CLOCK_MONOTONIC, &pendingSince);
        pendingSignal = signal;
        divertStalledOutput();
        wakeFromHandler();
        return;
    }
    if (nanosecondsSince(pendingSince) > stuckAfterNs) {
        restoreFromHandler();
        reraiseWithDefault(signal);
    }
}

// Terminfo strings hold padding as "$<5>"; raw writes must leave it out.
void appendWithoutPadding(std::string& out, const char* cap) {
    if (cap == nullptr || cap == reinterpret_cast<const char*>(-1)) return;
    for (const char* p = cap; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        out += *p;
    }
}

void prepareRawRestore(const termios& original) {
    std::string bytes;
    for (const char* cap : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) appendWithoutPadding(bytes, tigetstr(cap));
    bytes += "\r\n";
    std::size_t n = std::min(bytes.size(), sizeof rawRestore.bytes);
    std::memcpy(rawRestore.bytes, bytes.data(), n);
    rawRestore.size = n;
    rawRestore.modes = original;
}

void installSignalHandlers() {
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);

    std::size_t i = 0;
    auto install = [&](int signal, void (*handler)(int), int flags) {
        struct sigaction action {};
        action.sa_handler = handler;
        action.sa_flags = flags;
        sigemptyset(&action.sa_mask);
        savedActions[i].signal = signal;
        ::sigaction(signal, &action, &savedActions[i].action);
        ++i;
    };
    // Without SA_RESTART, so that a poll or a sleep wakes up and the flag is seen.
    for (int s : terminatingSignals) install(s, onTerminatingSignal, 0);
    for (int s : crashSignals) install(s, onCrashSignal, SA_ONSTACK | SA_RESETHAND);
    // A terminal that has gone away must not end the program on a write.
    install(SIGPIPE, SIG_IGN, 0);
    // In place of curses' own handler, whose size change only a key read would notice:
    // the about screen draws for seconds without reading a key.
    install(SIGWINCH, onWindowChange, 0);
}

void restoreSignalHandlers() {
    for (const SavedAction& saved : savedActions)
        if (saved.signal != 0) ::sigaction(saved.signal, &saved.action, nullptr);
    savedActions = {};
}


void drainEventFd(const pollfd& watched) {
    if (watched.fd < 0 || (watched.revents & POLLIN) == 0) return;
    std::uint64_t count = 0;
    [[maybe_unused]] auto got = ::read(watched.fd, &count, sizeof count);
}

// Waits up to `ms` (no limit when negative) for `events` on the terminal's input, for a
// signal, or for the terminal to hang up, which counts as SIGHUP: nothing more will ever
// come from it, and without this a poll would return at once, forever.
// `wakeFd`, when not negative, is an eventfd that other threads write to end the wait;
// it is drained here. A wait that leaves it out (a pause) leaves a wake for the next
// wait for keys, which then ends at once.
void waitOnTerminal(short events, int ms, int wakeFd = -1) {
    pollfd fds[3] = {{STDIN_FILENO, events, 0}, {signalWakeFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    int ready = ::poll(fds, wakeFd < 0 ? 2 : 3, ms);
    if (ready <= 0) return;
    if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && pendingSignal == 0) pendingSignal = SIGHUP;
    drainEventFd(fds[1]);
    if (wakeFd >= 0) drainEventFd(fds[2]);
}

const char* const knownTerminalAdvice = "set TERM to a type that terminfo knows, such as TERM=xterm-256color";

long monotonicNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1'000'000'000L + ts.tv_nsec;
}

// ---- Screen --------------------------------------------------------------------------

class TerminalDisplay : public Display {
public:
    void setDepth(ColourDepth depth) { depth_ = depth; }

    void present(const TextScreen& screen, const StatusRow& status, const Panel& panel) override {
        shown_ = screen;
        status_ = status;
        panel_ = panel;
        draw();
    }

    // The terminal is the shell's again, and nothing more is drawn: a hang-up hook that
    // writes the rescue file presents before the file access, and a drawing then would
    // take the terminal over once more.
    void giveBack() { givenBack_ = true; }

    // After a resize, or whenever the terminal may no longer show what was sent.
    void redrawAll() {
        valid_ = false;
        tooSmall_ = false;
        ::clearok(curscr, TRUE);
        draw();
    }

    // A key read is where a waiting program notices a resize.
    void redrawIfResized() {
        if (windowResized) draw();
    }

    // The request to enlarge the terminal stands in place of the screen.
    bool showsRequest() const { return tooSmall_; }

private:
    void setCell(int y, int x, char32_t glyph, int fg, int bg, bool blink) {
        CellStyle style = terminal::styleFor(depth_, fg, bg);
        attr_t attrs = A_NORMAL;
        if (style.bold) attrs |= A_BOLD;
        if (style.reverse) attrs |= A_REVERSE;
        if (blink) attrs |= A_BLINK;
        wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
        cchar_t cell;
        ::setcchar(&cell, text, attrs, style.pair, nullptr);
        // The bottom right corner of the terminal reports ERR (the cursor cannot move on)
        // although the character is drawn.
        ::mvwadd_wch(stdscr, y, x, &cell);
    }

    void drawTooSmall(int rows, int cols) {
        if (!tooSmall_) {
            ::werase(stdscr);
            int row = 0;
            for (const std::string& line : terminal::wrapWords(enlargeRequest, cols))
                if (row < rows) ::mvwaddstr(stdscr, row++, 0, line.c_str());
            setCursor(false);
            ::wrefresh(stdscr);
            tooSmall_ = true;
        }
        valid_ = false;
    }

    void drawBorder(int rows, int cols) {
        int colour = shown_.border() & 7;
        for (int y = 0; y < rows; ++y) {
            bool gridRow = y >= top_ && y < top_ + shownRows_;
            for (int x = 0; x < cols; ++x) {
                bool gridCol = x >= left_ && x < left_ + screenColumns;
                if (!(gridRow && gridCol)) setCell(y, x, U' ', 7, colour, false);
            }
        }
        border_ = shown_.border();
    }

    // The panel's cells that changed: a line in its colours across the panel's width, its
    // text from the second column; blank in the panel's colours below the last line.
    void drawPanel() {
        int width = place_.panelColumns;
        for (int r = 0; r < shownRows_ && width > 0; ++r) {
            const PanelLine* line =
                r < static_cast<int>(panel_.content.size()) ? &panel_.content[static_cast<std::size_t>(r)] : nullptr;
            for (int c = 0; c < width; ++c) {
                Cell cell{' ', panel_.fg, panel_.bg, false};
                if (line != nullptr) {
                    cell.fg = line->fg;
                    cell.bg = line->bg;
                    if (c >= 1 && c - 1 < static_cast<int>(line->text.size()))
                        cell.ch = static_cast<unsigned char>(line->text[static_cast<std::size_t>(c - 1)]);
                }
                Cell& sent = panelSent_[static_cast<std::size_t>(r * width + c)];
                if (valid_ && cell == sent) continue;
                char32_t glyph = cell.ch == 0 ? U' ' : cp437ToUnicode[cell.ch];
                setCell(top_ + r, place_.panelLeft + c, glyph, cell.fg, cell.bg, false);
                sent = cell;
            }
        }
    }

    void setCursor(bool shown) {
        if (shown == cursorShown_) return;
        ::curs_set(shown ? 1 : 0);
        cursorShown_ = shown;
    }

    // Takes the terminal's new size when it changed, and forgets what it showed.
    void followResize() {
        if (!windowResized) return;
        windowResized = 0;
        winsize size{};
        if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
            ::resizeterm(size.ws_row, size.ws_col);
        valid_ = false;
        tooSmall_ = false;
        ::clearok(curscr, TRUE);
    }

    void draw() {
        if (givenBack_) return;
        followResize();
        int rows = ::getmaxy(stdscr);
        int cols = ::getmaxx(stdscr);
        terminal::Placement place = terminal::placeScreen(rows, cols, panel_.shown);
        if (!place.fits) {
            drawTooSmall(rows, cols);
            return;
        }
        tooSmall_ = false;
        if (place != place_ || shown_.border() != border_) valid_ = false;
        place_ = place;
        top_ = place.top;
        left_ = place.left;
        shownRows_ = place.rows;
        if (!valid_) {
            ::werase(stdscr);
            drawBorder(rows, cols);
            panelSent_.assign(static_cast<std::size_t>(place.rows * place.panelColumns), Cell{});
        }
        // Beside the panel, row 25 is the screen's own: the panel tells the news.
        bool statusOnRow25 = place.panelColumns == 0;
        for (int r = 1; r <= shownRows_; ++r) {
            for (int c = 1; c <= screenColumns; ++c) {
                const Cell cell =
                    r == screenRows && statusOnRow25 ? statusLineCell(shown_, status_, c) : shown_.cell(r, c);
                Cell& sent = sent_[(r - 1) * screenColumns + (c - 1)];
                if (valid_ && cell == sent) continue;
                char32_t glyph = cell.ch == 0 ? U' ' : cp437ToUnicode[cell.ch];
                setCell(top_ + r - 1, left_ + c - 1, glyph, cell.fg, cell.bg, cell.blink);
                sent = cell;
            }
        }
        drawPanel();
        valid_ = true;
        bool cursorShown = shown_.cursorShown() && shown_.cursorRow() <= shownRows_;
        setCursor(cursorShown);
        if (cursorShown) ::wmove(stdscr, top_ + shown_.cursorRow() - 1, left_ + shown_.cursorCol() - 1);
        ::wrefresh(stdscr);
    }

    ColourDepth depth_ = ColourDepth::none;
    TextScreen shown_;  // the last screen the program presented
    StatusRow status_{};  // drawn on row 25
    Panel panel_;         // drawn beside the grid where the terminal has room
    std::array<Cell, screenRows * screenColumns> sent_{};
    std::vector<Cell> panelSent_;  // what the panel's cells show, row by row
    terminal::Placement place_;
    bool valid_ = false;  // sent_ is what the terminal shows
    bool tooSmall_ = false;
    bool cursorShown_ = true;  // as curses starts; the first draw settles it
    int top_ = -1, left_ = -1;
    int shownRows_ = screenRows;  // 24 on a 24-row terminal: no status line
    int border_ = -1;
    bool givenBack_ = false;
};

}  // namespace

// ---- Session -------------------------------------------------------------------------

struct TerminalSession::Impl {
    class TerminalKeyboard : public Keyboard {
    public:
        explicit TerminalKeyboard(Impl& session) : session_(session) {}

        std::string readKey() override {
            session_.noticeSignal();
            session_.display.redrawIfResized();
            if (emptyAt_ != 0 && monotonicNs() - emptyAt_ < pollReuseNs) return "";
            for (;;) {
                wint_t value = 0;
                int status = ::wget_wch(stdscr, &value);
                if (status == ERR) {
                    emptyAt_ = monotonicNs();
                    return "";
                }
                std::string key;
                if (status == KEY_CODE_YES) {
                    if (static_cast<int>(value) == KEY_RESIZE) {
                        session_.display.redrawAll();
                        continue;
                    }
                    // The sequence decides where it is a known one: terminfo entries
                    // name the keypad's keys variously (the VT100's lists its digits as
                    // F5 to F10, xterm's as keys of names of its own).
                    key = keyForBoundSequence(static_cast<int>(value));
                    if (key.empty()) key = terminal::keyForCode(static_cast<int>(value));
                } else if (value == 0x1B) {
                    std::string sequence = readSequence();
                    key = sequence.empty() ? terminal::keyForCharacter(static_cast<char32_t>(value))
                                           : terminal::keyForSequence(sequence);
                } else {
                    key = terminal::keyForCharacter(static_cast<char32_t>(value));
                }
                // Keys the DOS keyboard lacks are dropped, and the next one is read. So
                // are keys typed while the screen cannot be seen: nothing happens blind.
                if (!key.empty() && !session_.display.showsRequest()) return key;
            }
        }

        void waitForInput(int ms) override {
            session_.noticeSignal();
            emptyAt_ = 0;
            waitOnTerminal(POLLIN, ms, wakeFd_);
            session_.noticeSignal();
        }

        void wake() override {
            std::uint64_t one = 1;
            [[maybe_unused]] auto put = ::write(wakeFd_, &one, sizeof one);
        }

    private:
        // Curses hands back an escape sequence that terminfo does not know (the
        // application keypad's under tmux, Ctrl-Up on the Linux console) as Esc and the
        // characters that follow. Esc followed at once by "[" or "O" is such a sequence:
        // the characters after the Esc up to its end, waiting a little for a sequence that
        // arrives in pieces. "" for Esc alone.
        std::string readSequence() {
            wint_t next = 0;
            int status = ::wget_wch(stdscr, &next);
            if (status == ERR) return "";
            if (status == KEY_CODE_YES) {
                ::ungetch(static_cast<int>(next));
                return "";
            }
            if (next != L'[' && next != L'O') {
                ::unget_wch(static_cast<wchar_t>(next));
                return "";
            }
            std::string sequence(1, static_cast<char>(next));
            ::wtimeout(stdscr, escapeDelayMs);
            while (!terminal::sequenceComplete(sequence) && sequence.size() < maxSequenceLength) {
                status = ::wget_wch(stdscr, &next);
                if (status == KEY_CODE_YES) ::ungetch(static_cast<int>(next));  // a resize, say
                if (status != OK || next < 0x20 || next > 0x7E) break;
                sequence += static_cast<char>(next);
            }
            ::nodelay(stdscr, TRUE);
            return sequence;
        }

        // The key that the sequence a curses code is bound to stands for, "" when the
        // code has none or an unknown one.
        static std::string keyForBoundSequence(int code) {
            char* bound = ::keybound(code, 0);
            if (bound == nullptr) return "";
            std::string sequence(bound);
            std::free(bound);
            if (sequence.size() < 2 || sequence[0] != '\x1b') return "";
            return terminal::keyForSequence(std::string_view(sequence).substr(1));
        }

        static constexpr std::size_t maxSequenceLength = 16;
        Impl& session_;
        int wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        long emptyAt_ = 0;  // when the terminal last had nothing, 0 when it must be asked
    };

    // The pauses of the program (the about screen, the wait after a save) act on a
    // termination request, a terminal gone away and a new terminal size as a key read
    // would. A signal ends the pause early; the callers watch the clock, not the pause.
    class TerminalClock : public LocalClock {
    public:
        explicit TerminalClock(Impl& session) : session_(session) {}
        void sleep(int ms) override {
            if (ms > 0) waitOnTerminal(0, ms);
            session_.noticeSignal();
            session_.display.redrawIfResized();
        }

    private:
        Impl& session_;
    };

    Impl() : keyboard(*this), clock(*this) {}

    // Curses' own way back; the raw bytes of the signal handler are no longer needed.
    void restore() {
        if (!active) return;
        rawRestore.armed = 0;
        display.giveBack();
        ::endwin();
        active = false;
    }

    void finish() {
        restore();
        restoreSignalHandlers();
        if (screen != nullptr) {
            ::delscreen(screen);
            screen = nullptr;
        }
    }

    void noticeSignal() {
        int signal = pendingSignal;
        if (signal == 0 || acting) return;
        acting = 1;
        restore();
        // Curses set the modes back through the output, which now leads nowhere.
        if (outputDiverted) ::tcsetattr(STDIN_FILENO, TCSANOW, &rawRestore.modes);
        if (hangupHook) hangupHook(signal);
        std::fflush(nullptr);
        std::_Exit(128 + signal);
    }

    TerminalDisplay display;
    TerminalKeyboard keyboard;
    TerminalClock clock;
    std::function<void(int)> hangupHook;
    SCREEN* screen = nullptr;
    bool active = false;
};

namespace {
std::atomic<bool> sessionOpen{false};
}

// The grid is drawn in Unicode glyphs, so the locale has to be a UTF-8 one. A machine
// with no locale set at all (plain C) gets C.UTF-8, which every glibc system has. Hamlib
// reads numbers with LC_NUMERIC switched to "C" for a moment and back to the name it
// saved, a name that the switch has freed unless it was "C" already: kept at "C", the
// switch is no change at all.
void prepareLocale() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    if (current != nullptr && (std::strcmp(current, "C") == 0 || std::strcmp(current, "POSIX") == 0))
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

// What makes standard input and output unfit for a screen of cells, asked of terminfo
// before curses takes the terminal over (and switches it to its full-screen mode).
std::optional<TerminalRefusal> terminalRefusal() {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
        return TerminalRefusal{"standard input and output are not a terminal",
                               "start it in a terminal window, its input and output not redirected"};
    const char* term = std::getenv("TERM");
    std::string name = term != nullptr ? term : "";
    if (name.empty()) return TerminalRefusal{"TERM is not set, so the terminal's type is unknown", knownTerminalAdvice};
    int result = 0;
    if (::setupterm(name.c_str(), STDOUT_FILENO, &result) != OK)
        return TerminalRefusal{"the terminal type \"" + name + "\" is unknown to terminfo", knownTerminalAdvice};
    const char* place = ::tigetstr("cup");
    bool placesCursor = place != nullptr && place != reinterpret_cast<const char*>(-1);
    ::del_curterm(cur_term);
    if (!placesCursor)
        return TerminalRefusal{"the terminal type \"" + name + "\" cannot place the cursor",
                               "start it in a terminal window such as xterm, with TERM set to its type "
                               "(TERM=xterm-256color)"};
    return std::nullopt;
}

TerminalSession::TerminalSession() : impl_(std::make_unique<Impl>()) {
    if (std::optional<TerminalRefusal> refusal = terminalRefusal()) throw TerminalRefused(std::move(*refusal));
    bool wasOpen = sessionOpen.exchange(true);
    assert(!wasOpen && "one terminal session at a time");
    (void)wasOpen;

    prepareLocale();
    termios original{};
    ::tcgetattr(STDIN_FILENO, &original);
    impl_->screen = ::newterm(nullptr, stdout, stdin);
    if (impl_->screen == nullptr) {
        sessionOpen = false;
        const char* term = std::getenv("TERM");
        throw TerminalRefused(
            {std::string("cannot drive a terminal of type \"") + (term ? term : "") + "\"", knownTerminalAdvice});
    }
    impl_->active = true;
    pendingSignal = 0;
    acting = 0;
    windowResized = 0;

    // Raw: Ctrl-C, Ctrl-Z and Ctrl-S arrive as ordinary keys; nothing typed stops the run.
    ::raw();
    ::noecho();
    ::nonl();
    ::keypad(stdscr, TRUE);
    ::nodelay(stdscr, TRUE);
    ::intrflush(stdscr, FALSE);
    ::set_escdelay(escapeDelayMs);
    ::leaveok(stdscr, FALSE);
    // Curses would put off drawing while keys wait to be read; a screen presented before
    // a tune or a file access has to be on the terminal while the keys wait.
    ::typeahead(-1);

    bool colours = ::has_colors();
    if (colours) ::start_color();
    ColourDepth depth = terminal::colourDepthFor(colours, COLORS, COLOR_PAIRS);
    for (const auto& p : terminal::pairsFor(depth)) ::init_pair(p.pair, p.fg, p.bg);
    impl_->display.setDepth(depth);

    prepareRawRestore(original);
    if (nullDevice < 0) nullDevice = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (signalWakeFd < 0) signalWakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    stderrIsTerminal = ::isatty(STDERR_FILENO) != 0;
    outputDiverted = 0;
    installSignalHandlers();
    rawRestore.armed = 1;
}

TerminalSession::~TerminalSession() {
    if (!impl_) return;
    impl_->finish();
    sessionOpen = false;
}

Display& TerminalSession::display() { return impl_->display; }
Keyboard& TerminalSession::keyboard() { return impl_->keyboard; }
Clock& TerminalSession::clock() { return impl_->clock; }

void TerminalSession::onHangup(std::function<void(int signal)> hook) { impl_->hangupHook = std::move(hook); }

void TerminalSession::leave(const TextScreen& last) {
    bool wasActive = impl_->active;
    impl_->finish();
    if (!wasActive) return;
    for (const std::string& line : terminal::plainLines(last)) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
}

}  // namespace qx0z
