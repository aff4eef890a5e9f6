// The printers of this platform: raw bytes to a file or device, and the spooler's lp
// command, played here by small scripts on PATH.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/cp437.h"
#include "platform/posix/printers.h"

namespace qx0z::test {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int codeOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const PlatformError& e) {
        return e.code();
    }
    return 0;
}

// A fresh folder, and environment variables set for the test and put back after it.
struct PrinterFixture : ::testing::Test {
    fs::path dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;

    void SetUp() override {
        char name[] = "/tmp/qx0z-printer-XXXXXX";
        dir = ::mkdtemp(name);
        setEnv("PATH", dir.string());  // only the scripts below: no real spooler
        unsetEnv("LPDEST");
        unsetEnv("PRINTER");
    }
    void TearDown() override {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else ::unsetenv(it->first.c_str());
        }
        fs::remove_all(dir);
    }
    void remember(const std::string& name) {
        const char* old = std::getenv(name.c_str());
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    void setEnv(const std::string& name, const std::string& value) {
        remember(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void unsetEnv(const std::string& name) {
        remember(name);
        ::unsetenv(name.c_str());
    }
    // A program on PATH; its body is a /bin/sh script that sees the folder as $D.
    void script(const std::string& name, const std::string& body) {
        fs::path file = dir / name;
        std::ofstream(file) << "#!/bin/sh\nD='" << dir.string() << "'\n" << body << "\n";
        fs::permissions(file, fs::perms::owner_all);
    }
    // An lp that keeps its arguments and its standard input.
    void recordingLp(int exitStatus = 0) {
        script("lp", "for a in \"$@\"; do /bin/echo \"$a\"; done > \"$D/args\"\n/bin/cat > \"$D/job\"\nexit " +
                         std::to_string(exitStatus));
    }
};

// A heading, a summary row and a rule as the printer gets them (CP437 0xFA, 0xC4).
const std::string document = "\f  W9ABC \"FIELD DAY LOG\"  Page 1 \r\n"
                             "40m \xfa\xfa\xfa\xfa\xfa\xfa CW \xfa\xfa\xfa\xfa\xfa\xfa\xfa 4 \r\n"
                             "\xc4\xc4\xc4\xc4\r\n\f";

TEST_F(PrinterFixture, FilePrinterAppendsTheRawBytes) {
    fs::path file = dir / "printed.prn";
    std::ofstream(file) << "before";
    FilePrinter printer(file.string());
    for (int i = 0; i < 2; ++i) {
        printer.beginDocument();
        printer.write(document.substr(0, 10));
        printer.write(document.substr(10));
        printer.endDocument();
    }
    EXPECT_EQ(slurp(file), "before" + document + document);
}

TEST_F(PrinterFixture, FilePrinterFailuresMapToPrinterCodes) {
    EXPECT_EQ(codeOf([&] { FilePrinter((dir / "no/such/folder/x").string()).beginDocument(); }), deviceUnavailable);
    EXPECT_EQ(codeOf([&] { FilePrinter(dir.string()).beginDocument(); }), deviceUnavailable);  // a folder
    // A FIFO that nobody reads from is a device that is not there.
    fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(codeOf([&] { FilePrinter(fifo.string()).beginDocument(); }), deviceUnavailable);
    // A device that refuses bytes.
    if (fs::exists("/dev/full")) {
        FilePrinter full("/dev/full");
        EXPECT_EQ(codeOf([&] {
                      full.beginDocument();
                      full.write(document);
                  }),
                  deviceFault);
    }
}

TEST_F(PrinterFixture, FilePrinterGivesUpOnADeviceThatStopsTakingBytes) {
    fs::path fifo = dir / "stuck";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // open, and never read
    ASSERT_GE(reader, 0);
    FilePrinter printer(fifo.string(), 100);
    printer.beginDocument();
    EXPECT_EQ(codeOf([&] { printer.write(std::string(1 << 20, 'x')); }), deviceTimeout);
    ::close(reader);
    // A reader that goes away mid-document: the write fails, the program stays.
    reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    printer.beginDocument();
    ::close(reader);
    EXPECT_EQ(codeOf([&] { printer.write(document); }), deviceFault);
}

TEST_F(PrinterFixture, SpoolPrinterHandsLpOneJobOfUtf8Text) {
    recordingLp();
    SpoolPrinter printer("Office_Laser");
    printer.beginDocument();
    printer.write(document.substr(0, 5));
    printer.write(document.substr(5));
    EXPECT_FALSE(fs::exists(dir / "job"));  // nothing goes out before the end
    printer.endDocument();
    EXPECT_EQ(slurp(dir / "args"), "-dOffice_Laser\n");
    std::string expected = "\f  W9ABC \"FIELD DAY LOG\"  Page 1 \r\n40m ······ CW ······· 4 \r\n────\r\n\f";
    EXPECT_EQ(slurp(dir / "job"), expected);
    EXPECT_EQ(printerTextUtf8(document), expected);
}

TEST_F(PrinterFixture, SpoolPrinterPassesTheQueueNameAsItIs) {
    recordingLp();
    SpoolPrinter printer("q; touch \"$D/owned\"; -x");
    printer.beginDocument();
    printer.write("x\r\n");
    printer.endDocument();
    EXPECT_EQ(slurp(dir / "args"), "-dq; touch \"$D/owned\"; -x\n");
    EXPECT_FALSE(fs::exists(dir / "owned"));
}

TEST_F(PrinterFixture, SpoolPrinterSendsWhatAnAbortLeftAndNothingForNothing) {
    recordingLp();
    SpoolPrinter printer("");
    printer.beginDocument();
    printer.endDocument();
    EXPECT_FALSE(fs::exists(dir / "job"));  // an abort before the first line
    printer.beginDocument();
    printer.write("W1AW\r\n");
    printer.endDocument();
    EXPECT_EQ(slurp(dir / "args"), "");  // the default destination
    EXPECT_EQ(slurp(dir / "job"), "W1AW\r\n");
}

TEST_F(PrinterFixture, SpoolPrinterFailuresMapToPrinterCodes) {
    auto printOnce = [](SpoolPrinter& p) {
        return codeOf([&] {
            p.beginDocument();
            p.write("W1AW\r\n");
            p.endDocument();
        });
    };
    SpoolPrinter noSpooler("");
    EXPECT_EQ(printOnce(noSpooler), deviceUnavailable);
    recordingLp(1);  // lp refuses the job (no such queue, scheduler down)
    SpoolPrinter refused("nowhere");
    EXPECT_EQ(printOnce(refused), deviceFault);
    script("lp", "exec /bin/sleep 10");
    SpoolPrinter stuck("", 200);
    EXPECT_EQ(printOnce(stuck), deviceTimeout);
}

// True once process `pid` has ended: gone, or a zombie that nobody has reaped yet.
bool ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// An lp stuck waiting on a helper of its own: the time-out ends the helper as well.
TEST_F(PrinterFixture, SpoolPrinterTimeOutEndsWhatLpStarted) {
    script("lp", "/bin/sleep 30 &\necho $! > \"$D/helper\"\nwait");
    SpoolPrinter stuck("", 300);
    stuck.beginDocument();
    stuck.write("W1AW\r\n");
    EXPECT_EQ(codeOf([&] { stuck.endDocument(); }), deviceTimeout);
    std::string helper = slurp(dir / "helper");
    ASSERT_FALSE(helper.empty());
    pid_t pid = static_cast<pid_t>(std::stol(helper));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ended(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(ended(pid)) << "the helper " << pid << " outlived the time-out";
    if (!ended(pid)) ::kill(pid, SIGKILL);
}

TEST_F(PrinterFixture, DefaultPrinterUsesTheDefaultQueueOrElseThePrintFile) {
    fs::path file = dir / "QX0Z-PRN.TXT";
    auto printOnce = [&] {
        DefaultPrinter printer(file.string(), {.writeMs = 1000, .jobMs = 1000, .answerMs = 200});
        printer.beginDocument();
        printer.write(document);
        printer.endDocument();
        return printer.destination();
    };
    struct Case {
        const char* name;
        std::string lpstat;  // script body, "" for none
        bool lp;
        const char* lpdest;
        bool spooled;
    };
    const Case cases[] = {
        {"no spooler", "", false, nullptr, false},
        {"no default", "/bin/echo 'no system default destination'", true, nullptr, false},
        {"lpstat fails", "exit 1", true, nullptr, false},
        {"lpstat hangs", "exec /bin/sleep 10", true, nullptr, false},
        {"default queue", "/bin/echo 'system default destination: Office'", true, nullptr, true},
        {"LPDEST", "", true, "Office", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir / "lp");
        fs::remove(dir / "lpstat");
        fs::remove(dir / "job");
        fs::remove(file);
        if (c.lp) recordingLp();
        if (!c.lpstat.empty()) script("lpstat", c.lpstat);
        if (c.lpdest) setEnv("LPDEST", c.lpdest);
        else unsetEnv("LPDEST");
        PrintDestination went = printOnce();
        EXPECT_EQ(went, (c.spooled ? PrintDestination{PrintDestination::Kind::queue, ""}
                                   : PrintDestination{PrintDestination::Kind::file, file.string()}));
        EXPECT_EQ(fs::exists(dir / "job"), c.spooled);
        EXPECT_EQ(fs::exists(file), !c.spooled);
        if (!c.spooled) {
            EXPECT_EQ(slurp(file), document);
        }
    }
}

// The text printer appends the raw printout's lines, as UTF-8 with LF ends, whatever
// pieces they come in; each printer says where the document went.
TEST_F(PrinterFixture, TextFilePrinterAppendsTheSameLinesAsUtf8WithLfEnds) {
    fs::path file = dir / "day1.txt";
    std::ofstream(file) << "before\n";
    TextFilePrinter printer(file.string());
    printer.beginDocument();
    for (std::size_t at = 0; at < document.size(); at += 3) printer.write(document.substr(at, 3));  // CR | LF too
    printer.endDocument();
    const std::string expected = "\f  W9ABC \"FIELD DAY LOG\"  Page 1 \n"
                                 "40m ······ CW ······· 4 \n"
                                 "────\n\f";
    EXPECT_EQ(slurp(file), "before\n" + expected);
    EXPECT_EQ(printer.destination(), (PrintDestination{PrintDestination::Kind::file, file.string()}));

    FilePrinter raw(file.string());
    raw.beginDocument();
    raw.endDocument();
    EXPECT_EQ(raw.destination().kind, PrintDestination::Kind::file);
    FilePrinter device("/dev/null");
    device.beginDocument();
    device.endDocument();
    EXPECT_EQ(device.destination(), (PrintDestination{PrintDestination::Kind::device, "/dev/null"}));
    EXPECT_EQ(SpoolPrinter("Office").destination(), (PrintDestination{PrintDestination::Kind::queue, "Office"}));
}

TEST(PrinterText, LinesEndInLfWhereverTheCrLfFalls) {
    const struct {
        std::vector<std::string> pieces;
        std::string text;
    } cases[] = {
        {{"a\r\nb\r\n"}, "a\nb\n"},
        {{"a\r", "\nb"}, "a\nb"},
        {{"a\r", "", "\n"}, "a\n"},
        {{"\fx\r\n\f"}, "\fx\n\f"},
        {{"\xc4\xfa\x1a\r\n"}, "─·→\n"},
        {{"over\rstrike\r"}, "over\rstrike\r"},  // a CR on its own stays as it is
    };
    for (const auto& c : cases) {
        PrinterTextLines lines;
        std::string text;
        for (const std::string& piece : c.pieces) text += lines.convert(piece);
        text += lines.finish();
        EXPECT_EQ(text, c.text) << ::testing::PrintToString(c.pieces);
    }
}

TEST(PrinterText, KeepsLineEndsAndFormFeedsAndShowsEveryOtherByteAsItsGlyph) {
    EXPECT_EQ(printerTextUtf8("a\r\nb\f"), "a\r\nb\f");
    EXPECT_EQ(printerTextUtf8("\xc4\xfa\x1a"), "─·→");
    EXPECT_EQ(printerTextUtf8(""), "");
}

}  // namespace
}  // namespace qx0z::test
