// The terminal face of the platform: the screen drawn with ncursesw, the keyboard
// decoded through terminfo, and the program's clock over the system's local time.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/platform.h"

namespace qx0z {

// Why standard input and output cannot show the screen, and what to do instead.
struct TerminalRefusal {
    std::string why;      // "the terminal type \"dumb\" cannot place the cursor"
    std::string instead;  // "start it in a terminal window such as xterm"
};

// Nothing when standard input and output are a terminal that the screen can be drawn
// on. Asks terminfo only and changes nothing on the terminal, so that a start can be
// refused before anything is opened.
std::optional<TerminalRefusal> terminalRefusal();

class TerminalRefused : public std::runtime_error {
public:
    explicit TerminalRefused(TerminalRefusal refusal) : std::runtime_error(refusal.why), refusal(std::move(refusal)) {}
    TerminalRefusal refusal;
};

class TerminalSession {
public:
    // Takes over the terminal; restores it on every way out (destructor, signal, crash).
    // Throws TerminalRefused when standard input and output are not a usable terminal.
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    Display& display();
    Keyboard& keyboard();
    Clock& clock();

    // SIGTERM, SIGHUP, SIGINT, SIGQUIT, or the terminal gone away (reported as SIGHUP): noticed by
    // the next readKey or waitForInput, so `hook` runs on the program's own thread. The
    // terminal has been given back by then; when the hook returns the program exits with
    // status 128 + signal. Without a hook it simply exits so.
    void onHangup(std::function<void(int signal)> hook);

    // Gives the terminal back, leaving `last` readable on the normal screen above the
    // shell's prompt (the farewell picture).
    void leave(const TextScreen& last);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qx0z
