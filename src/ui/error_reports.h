// What the error handlers say: the message of each handler for each error code, as one
// table, and the full-screen SYSTEM ERROR report of the general and printer handlers.
#pragma once

#include <string>
#include <string_view>

#include "ui/system.h"

namespace qx0z {

enum class Handler { general, load, save, list, printer };

enum class MessageKind {
    text,               // `text` at `col`
    number,             // "DISK ERROR # <code> " at column 13
    abortText,          // "LAST TASK WILL ABORT !" at column 10
    printerNotReady,    // "*** Printer NOT READY ! ***", the words blinking
    printerOutOfPaper,  // "*** Printer OUT OF PAPER ! ***", the words blinking
};

struct ErrorMessage {
    MessageKind kind;
    std::string_view text;
    int col;
};

ErrorMessage errorMessageFor(Handler handler, int code);

// Writes the message on `row` in `pair`, blinking or not; the
// printer forms blink their middle words whatever `look` says.
void writeErrorMessage(System& sys, const ErrorMessage& message, int code, int row, int pair, bool blink);

// The whole-screen report; returns after a key.
void showSystemErrorScreen(System& sys, int code, Handler handler);

}  // namespace qx0z
