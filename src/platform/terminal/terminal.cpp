// Placeholder until the ncursesw terminal is built.
#include "platform/terminal/terminal.h"

#include <cstdio>
#include <cstdlib>

namespace qx0z {

struct TerminalSession::Impl {};

TerminalSession::TerminalSession() {
    std::fputs("qx0z: the terminal face is not built yet\n", stderr);
    std::exit(1);
}
TerminalSession::~TerminalSession() = default;
Display& TerminalSession::display() { std::abort(); }
Keyboard& TerminalSession::keyboard() { std::abort(); }
Clock& TerminalSession::clock() { std::abort(); }
void TerminalSession::leave(const TextScreen&) {}

}  // namespace qx0z
