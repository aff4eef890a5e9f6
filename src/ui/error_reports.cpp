// The message tables of the error handlers and the SYSTEM ERROR screen.
#include "ui/error_reports.h"

#include <initializer_list>

#include "platform/cp437.h"
#include "ui/screen.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

struct Rule {
    std::initializer_list<int> codes;
    ErrorMessage message;
};

constexpr ErrorMessage numberMessage{MessageKind::number, "DISK ERROR #", 13};
constexpr ErrorMessage abortMessage{MessageKind::abortText, "LAST TASK WILL ABORT !", 10};
constexpr ErrorMessage outOfMemory{MessageKind::text, "OUT OF COMPUTER MEMORY", 10};
constexpr ErrorMessage logFull{MessageKind::text, "LOG IS FULL / MEMORY LIMIT", 8};
constexpr ErrorMessage insufficientMemory{MessageKind::text, "INSUFFICIENT MEMORY!", 11};
constexpr ErrorMessage diskBad{MessageKind::text, "DISK BAD, OR NOT FORMATTED", 8};
constexpr ErrorMessage invalidName{MessageKind::text, "INVALID FILENAME", 13};
constexpr ErrorMessage invalidDrive{MessageKind::text, "INVALID DRIVE:", 14};
constexpr ErrorMessage notReady{MessageKind::text, "DISK NOT READY", 14};
constexpr ErrorMessage badDisk{MessageKind::text, "BAD DISK", 17};
constexpr ErrorMessage pathNotFound{MessageKind::text, "PATH NOT FOUND", 14};

const Rule generalRules[] = {
    {{7}, outOfMemory},
    {{14}, logFull},
};
const Rule printerRules[] = {
    {{7}, outOfMemory},
    {{14}, logFull},
    {{24, 25, 57, 68}, {MessageKind::printerNotReady, "*** Printer           ! ***", 8}},
    {{27}, {MessageKind::printerOutOfPaper, "*** Printer              ! ***", 6}},
};
const Rule loadRules[] = {
    {{7, 14}, insufficientMemory},
    {{53}, {MessageKind::text, "FILE NOT FOUND", 14}},
    {{57}, diskBad},
    {{62}, {MessageKind::text, "BAD FILE", 17}},
    {{64}, invalidName},
    {{68}, invalidDrive},
    {{71}, notReady},
    {{72}, badDisk},
    {{75, 76}, pathNotFound},
};
const Rule saveRules[] = {
    {{57}, diskBad},
    {{61}, {MessageKind::text, "INSUFFICIENT FREE DISK SPACE", 7}},
    {{64}, invalidName},
    {{67}, {MessageKind::text, "DISK CONTAINS TOO MANY FILES", 7}},
    {{68}, invalidDrive},
    {{70}, {MessageKind::text, "DISK - WRITE PROTECTED", 10}},
    {{71}, notReady},
    {{72}, badDisk},
    {{75, 76}, pathNotFound},
};
const Rule listRules[] = {
    {{53}, {MessageKind::text, "NO LOG FILES FOUND", 12}},
    {{57}, diskBad},
    {{71}, notReady},
    {{72}, badDisk},
};

template <std::size_t N>
ErrorMessage lookUp(const Rule (&rules)[N], int code, ErrorMessage otherwise) {
    for (const Rule& rule : rules)
        for (int c : rule.codes)
            if (c == code) return rule.message;
    return otherwise;
}

}  // namespace

ErrorMessage errorMessageFor(Handler handler, int code) {
    switch (handler) {
    case Handler::general: return lookUp(generalRules, code, abortMessage);
    case Handler::printer: return lookUp(printerRules, code, abortMessage);
    case Handler::load: return lookUp(loadRules, code, numberMessage);
    case Handler::save: return lookUp(saveRules, code, numberMessage);
    case Handler::list: return lookUp(listRules, code, numberMessage);
    }
    return abortMessage;
}

void writeErrorMessage(System& sys, const ErrorMessage& message, int code, int row, int pair, bool blink) {
    Look look = blink ? Look::blink : Look::plain;
    switch (message.kind) {
    case MessageKind::text:
    case MessageKind::abortText:
        setColours(sys, pair, look);
        writeAt(sys, row, message.col, message.text);
        break;
    case MessageKind::number:
        setColours(sys, pair, look);
        writeAt(sys, row, message.col, std::string(message.text) + " " + decimal(code) + " ");
        break;
    case MessageKind::printerNotReady:
    case MessageKind::printerOutOfPaper: {
        bool paper = message.kind == MessageKind::printerOutOfPaper;
        setColours(sys, pair);
        writeAt(sys, row, message.col, message.text);
        setColours(sys, pair, Look::blink);
        writeAt(sys, row, paper ? 18 : 20, paper ? "OUT OF PAPER" : "NOT READY");
        break;
    }
    }
    setColours(sys, pair);
}

void showSystemErrorScreen(System& sys, int code, Handler handler) {
    clearScreen(sys, pair5);
    playTune(sys, Tune::keyRejected);
    playTune(sys, Tune::keyRejected);
    setColours(sys, pair7);
    static constexpr std::string_view heading[] = {
        "╔════════════════════════════════════╗"_cp, "║                                    ║"_cp,
        "║                                    ║"_cp, "╚════════════════════════════════════╝"_cp};
    drawLines(sys, 2, 2, heading);
    setColours(sys, pair7, handler == Handler::printer ? Look::plain : Look::blink);
    writeAt(sys, 3, 11, "*** SYSTEM ERROR ***");
    setColours(sys, pair7);
    writeAt(sys, 4, 14, "ERROR CODE #" + decimal(code));
    writeErrorMessage(sys, errorMessageFor(handler, code), code, 13, pair5, false);
    drawReturnKeyBox(sys, 21);
    setColours(sys, pair5);
    waitForKey(sys);
    playTune(sys, Tune::acknowledge);
}

}  // namespace qx0z
