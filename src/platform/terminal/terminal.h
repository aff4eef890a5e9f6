// The terminal face of the platform: the screen drawn with ncursesw, the keyboard
// decoded through terminfo, and the program's clock over the system's local time.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace qx0z {

class TerminalSession {
public:
    // Takes over the terminal; restores it on every way out (destructor, signal, crash).
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    Display& display();
    Keyboard& keyboard();
    Clock& clock();

    // Gives the terminal back, leaving `last` readable on the normal screen above the
    // shell's prompt (the farewell picture).
    void leave(const TextScreen& last);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qx0z
