// The raw printer: a document's CP437 bytes appended to a file or written to a device,
// with a time-out for a device that stops taking bytes; and the text printer, which
// appends the same lines to a file as UTF-8 text.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <utility>

#include "platform/cp437.h"
#include "platform/posix/printers.h"

namespace qx0z {

namespace {

// How an errno of opening or writing reads as a printer code; anything else is a
// device that refuses the bytes.
struct ErrnoCode {
    int error;
    int code;
};
constexpr ErrnoCode errnoCodes[] = {
    {ENOENT, deviceUnavailable}, {ENOTDIR, deviceUnavailable},      {ENXIO, deviceUnavailable},
    {ENODEV, deviceUnavailable}, {EISDIR, deviceUnavailable},       {ENAMETOOLONG, deviceUnavailable},
    {ELOOP, deviceUnavailable},  {ETIMEDOUT, deviceTimeout},
};

int printerCodeOf(int error) {
    for (const ErrnoCode& e : errnoCodes)
        if (e.error == error) return e.code;
    return deviceFault;
}

// A write to a pipe or FIFO whose reader has gone must fail with EPIPE, not end the
// program with SIGPIPE: the signal is held back for the write and a pending one taken.
ssize_t writeWithoutSigpipe(int fd, const char* data, std::size_t size) {
    sigset_t pipeSignal, old;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
    ssize_t n = ::write(fd, data, size);
    int error = errno;
    if (n < 0 && error == EPIPE) {
        timespec none{};
        while (sigtimedwait(&pipeSignal, nullptr, &none) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = error;
    return n;
}

}  // namespace

FilePrinter::FilePrinter(std::string path, int writeTimeoutMs) : path_(std::move(path)), writeTimeoutMs_(writeTimeoutMs) {}

FilePrinter::~FilePrinter() { close(); }

void FilePrinter::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void FilePrinter::beginDocument() {
    close();
    // Not blocking: a device that is not ready must not hold the program in open() or
    // write(); waiting is done in poll() with the time-out.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd_ < 0) throw PlatformError(printerCodeOf(errno));
    struct stat st {};
    bool regular = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    destination_ = {regular ? PrintDestination::Kind::file : PrintDestination::Kind::device, path_};
}

void FilePrinter::write(std::string_view cp437) {
    if (fd_ < 0) beginDocument();
    while (!cp437.empty()) {
        ssize_t n = writeWithoutSigpipe(fd_, cp437.data(), cp437.size());
        if (n > 0) {
            cp437.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        int error = n < 0 ? errno : EAGAIN;
        if (error == EINTR) continue;
        if (error == EAGAIN || error == EWOULDBLOCK) {
            pollfd ready{fd_, POLLOUT, 0};
            int r = ::poll(&ready, 1, writeTimeoutMs_);
            if (r > 0 || (r < 0 && errno == EINTR)) continue;
            error = ETIMEDOUT;
        }
        close();
        throw PlatformError(printerCodeOf(error));
    }
}

void FilePrinter::endDocument() { close(); }

std::string PrinterTextLines::convert(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size() + cp437.size() / 2);
    std::size_t glyphs = 0;  // where the run of glyphs not yet converted starts
    auto convertGlyphs = [&](std::size_t end) { out += cp437ToUtf8(cp437.substr(glyphs, end - glyphs)); };
    for (std::size_t i = 0; i < cp437.size(); ++i) {
        char c = cp437[i];
        if (std::exchange(heldCr_, false)) {
            out += c == '\n' ? '\n' : '\r';
            if (c == '\n') {
                glyphs = i + 1;
                continue;
            }
        }
        if (c != '\r' && c != '\n' && c != '\f') continue;
        convertGlyphs(i);
        glyphs = i + 1;
        if (c == '\r')
            heldCr_ = true;
        else
            out += c;
    }
    convertGlyphs(cp437.size());
    return out;
}

std::string PrinterTextLines::finish() { return std::exchange(heldCr_, false) ? "\r" : ""; }

TextFilePrinter::TextFilePrinter(std::string path) : path_(path), file_(std::move(path)) {}

void TextFilePrinter::beginDocument() {
    text_ = PrinterTextLines{};
    file_.beginDocument();
}

void TextFilePrinter::write(std::string_view cp437) {
    std::string text = text_.convert(cp437);
    if (!text.empty()) file_.write(text);
}

void TextFilePrinter::endDocument() {
    std::string rest = text_.finish();
    if (!rest.empty()) file_.write(rest);
    file_.endDocument();
}

}  // namespace qx0z
