// The printers of a POSIX system: raw bytes appended to a file or a device, or text
// handed to the print spooler's lp command as one job.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace qx0z {

// Appends each document's bytes to a file, or writes them to a device such as a line
// printer. A device that takes no byte for `writeTimeoutMs` counts as timed out.
class FilePrinter : public Printer {
public:
    explicit FilePrinter(std::string path, int writeTimeoutMs = 15000);
    ~FilePrinter() override;
    void beginDocument() override;
    void write(std::string_view cp437) override;
    void endDocument() override;
    // A regular file is a file; anything else (a printer's device, a FIFO) a device.
    PrintDestination destination() const override { return destination_; }

private:
    void close();
    std::string path_;
    int writeTimeoutMs_;
    int fd_ = -1;
    PrintDestination destination_;
};

// CP437 printer bytes as UTF-8 text with LF line ends, form feeds kept, taken in pieces:
// a CR LF that falls between two pieces still becomes one LF.
class PrinterTextLines {
public:
    std::string convert(std::string_view cp437);
    // What a piece that ended in CR held back, at the end of the document.
    std::string finish();

private:
    bool heldCr_ = false;
};

// Appends each document to a file as UTF-8 text with LF line ends and the form feeds
// kept: the printout as a person reads or mails it on Linux, the same lines as the raw
// bytes.
class TextFilePrinter : public Printer {
public:
    explicit TextFilePrinter(std::string path);
    void beginDocument() override;
    void write(std::string_view cp437) override;
    void endDocument() override;
    PrintDestination destination() const override { return {PrintDestination::Kind::file, path_}; }

private:
    std::string path_;
    FilePrinter file_;
    PrinterTextLines text_;
};

// Collects a document and hands it to `lp` (found on PATH) as one job on its standard
// input, as UTF-8 text; `queue` empty means the spooler's default destination. An lp
// that has not finished after `jobTimeoutMs` is stopped.
class SpoolPrinter : public Printer {
public:
    explicit SpoolPrinter(std::string queue, int jobTimeoutMs = 30000);
    void beginDocument() override;
    void write(std::string_view cp437) override;
    void endDocument() override;
    PrintDestination destination() const override { return {PrintDestination::Kind::queue, queue_}; }

private:
    std::string queue_;
    int jobTimeoutMs_;
    std::string lpPath_;
    std::string document_;
};

struct PrinterTimeouts {
    int writeMs = 15000;  // a device that takes no byte for this long has stopped
    int jobMs = 30000;    // lp handing over one job
    int answerMs = 2000;  // lpstat telling the default destination
};

// The spooler's default destination when one is set up, otherwise the raw bytes
// appended to `fallbackFile`; decided afresh for every document.
class DefaultPrinter : public Printer {
public:
    explicit DefaultPrinter(std::string fallbackFile, PrinterTimeouts timeouts = {});
    void beginDocument() override;
    void write(std::string_view cp437) override;
    void endDocument() override;
    PrintDestination destination() const override { return last_ ? last_->destination() : PrintDestination{}; }

private:
    int answerMs_;
    FilePrinter file_;
    SpoolPrinter spool_;
    Printer* active_ = nullptr;
    Printer* last_ = nullptr;  // the one that took the last document
};

// Whether the spooler names a default destination: LPDEST or PRINTER set, or
// `lpstat -d` answering with one within `answerMs`. False without an lp command.
bool spoolerHasDefault(int answerMs = PrinterTimeouts{}.answerMs);

// CP437 printer bytes as UTF-8 text for the spooler: every byte as its glyph, except
// the line ends and form feeds, which stay control characters.
std::string printerTextUtf8(std::string_view cp437);

// The full path of `program` in the directories of PATH, or "" when it is not there.
std::string findOnPath(std::string_view program);

}  // namespace qx0z
