// The command line: options, their errors, and what the binary prints for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>

#include "platform/options.h"

namespace qx0z::test {
namespace {

TEST(Options, ParsesEachOption) {
    ParsedOptions p = parseOptions({"--audio=wav:out.wav", "--printer=lp:field", "--text-storage=5000",
                                    "--drive=a:/media/floppy"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.audio, "wav:out.wav");
    EXPECT_EQ(p.options.printer, "lp:field");
    EXPECT_EQ(p.options.textStorage, 5000u);
    ASSERT_EQ(p.options.drives.size(), 1u);
    EXPECT_EQ(p.options.drives[0].letter, 'A');
    EXPECT_EQ(p.options.drives[0].folder, "/media/floppy");
}

TEST(Options, RigTakesAModelAndTheRestAsItsDevice) {
    const struct {
        const char* arg;
        int model;
        const char* device;
    } cases[] = {
        {"--rig=1", 1, ""},
        {"--rig=2:localhost:4532", 2, "localhost:4532"},
        {"--rig=2:[::1]:4532", 2, "[::1]:4532"},
        {"--rig=3073:/dev/ttyUSB0", 3073, "/dev/ttyUSB0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        ParsedOptions p = parseOptions({c.arg});
        ASSERT_EQ(p.error, "");
        ASSERT_TRUE(p.options.rig.has_value());
        EXPECT_EQ(p.options.rig->model, c.model);
        EXPECT_EQ(p.options.rig->device, c.device);
    }
    EXPECT_FALSE(parseOptions({"--audio=none"}).options.rig.has_value());
}

TEST(Options, RefusesWhatItCannotRead) {
    for (const char* arg : {"--bogus", "-x", "--audio=loud", "--audio=wav:", "--text-storage=12k",
                            "--text-storage=0", "--drive=A", "--printer=", "--printer=text:", "--summary=", "--check=",
                            "--format=xml", "--rig=", "--rig=ic7300", "--rig=0", "--rig=-2", "--rig=2:",
                            "--rig=:localhost:4532", "--rig=2x:/dev/ttyS0"}) {
        SCOPED_TRACE(arg);
        EXPECT_NE(parseOptions({arg}).error, "");
    }
}

TEST(Options, ClubUrlsAndStationName) {
    ParsedOptions p = parseOptions({"--club=nats://127.0.0.1:4222,tls://u:pw@10.0.0.2:4443", "--station=cw1"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.clubUrls, (std::vector<std::string>{"nats://127.0.0.1:4222", "tls://u:pw@10.0.0.2:4443"}));
    EXPECT_EQ(p.options.station, "CW1");
    EXPECT_TRUE(parseOptions({}).options.clubUrls.empty());

    ParsedOptions log = parseOptions({"--club=nats://127.0.0.1:4222", "--station=a", "--club-log=out/Club.fdd",
                                      "--force"});
    ASSERT_EQ(log.error, "");
    EXPECT_EQ(log.options.clubLog, "out/Club.fdd");  // an ordinary path, as typed
    EXPECT_TRUE(log.options.force);
    EXPECT_FALSE(log.options.takeover);
    EXPECT_TRUE(parseOptions({"--club=nats://127.0.0.1:4222", "--station=a", "--takeover"}).options.takeover);
    // The club's log of the stations named alone.
    ParsedOptions named = parseOptions({"--club=nats://h:4222", "--station=a", "--club-log=C.FDD", "--station-names=B,A"});
    ASSERT_EQ(named.error, "");
    EXPECT_EQ(named.options.stationNames, (std::vector<std::string>{"B", "A"}));
}

// --board: a port, an address and a port, or an IPv6 address in brackets; no station of
// its own, and none of the uses that log or write.
TEST(Options, BoardTakesAnAddressAndAPort) {
    struct Case {
        std::string value;
        std::string address;
        int port;
    };
    for (const Case& c : std::vector<Case>{{"8080", "127.0.0.1", 8080},
                                           {"0.0.0.0:80", "0.0.0.0", 80},
                                           {"[::1]:8080", "::1", 8080},
                                           {"fieldday.local:0", "fieldday.local", 0}}) {
        SCOPED_TRACE(c.value);
        ParsedOptions p = parseOptions({"--club=nats://127.0.0.1:4222", "--board=" + c.value});
        ASSERT_EQ(p.error, "");
        ASSERT_TRUE(p.options.board);
        EXPECT_EQ(p.options.board->address, c.address);
        EXPECT_EQ(p.options.board->port, c.port);
    }
    EXPECT_FALSE(parseOptions({"--club=nats://127.0.0.1:4222", "--station=A"}).options.board);
    EXPECT_EQ(parseOptions({"--club=nats://h:4222", "--club-credentials=o.creds", "--board=8080"}).error, "");
    const std::vector<std::vector<std::string>> refused = {
        {"--board=8080"},
        {"--club=nats://127.0.0.1:4222", "--board="},
        {"--club=nats://127.0.0.1:4222", "--board=65536"},
        {"--club=nats://127.0.0.1:4222", "--board=:8080"},
        {"--club=nats://127.0.0.1:4222", "--board=host:port"},
        {"--club=nats://127.0.0.1:4222", "--board=a/b:80"},
        {"--club=nats://127.0.0.1:4222", "--board=80", "--station=A"},
        {"--club=nats://127.0.0.1:4222", "--board=80", "--club-log=C.FDD"},
        {"--club=nats://127.0.0.1:4222", "--board=80", "--club-stream"},
        {"--club=nats://127.0.0.1:4222", "--board=80", "--rig=1"},
        {"--club=nats://127.0.0.1:4222", "--board=80", "DAY1"},
    };
    for (const auto& args : refused) {
        SCOPED_TRACE(args.back());
        EXPECT_NE(parseOptions(args).error, "");
    }
}

TEST(Options, ClubServerAndCredentials) {
    ParsedOptions server = parseOptions({"--club-server=club", "--station-names=cw1,Ssb2,A", "--tls",
                                         "--server-names=fieldday.lan,10.0.0.1,fe80::1", "--force"});
    ASSERT_EQ(server.error, "");
    EXPECT_EQ(server.options.clubServer, "club");
    EXPECT_EQ(server.options.stationNames, (std::vector<std::string>{"CW1", "SSB2", "A"}));
    EXPECT_TRUE(server.options.tls);
    EXPECT_EQ(server.options.serverNames, (std::vector<std::string>{"fieldday.lan", "10.0.0.1", "fe80::1"}));

    ParsedOptions station = parseOptions({"--club=tls://10.0.0.1:4222", "--station=a", "--club-credentials=A.creds"});
    ASSERT_EQ(station.error, "");
    EXPECT_EQ(station.options.clubCredentials, "A.creds");
    // Making the stream needs no station's name.
    EXPECT_EQ(parseOptions({"--club=nats://h:4222", "--club-credentials=o.creds", "--club-stream"}).error, "");

    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--club-server=club"},
             {"--club-server=", "--station-names=A"},
             {"--club-server=club", "--station-names=A,a"},
             {"--club-server=club", "--station-names=A,,B"},
             {"--club-server=club", "--station-names=TOOLONG"},
             {"--club-server=club", "--station-names=A", "--tls"},
             {"--club-server=club", "--station-names=A", "--server-names=bad_name"},
             {"--club-server=club", "--station-names=A", "--server-names=-x.lan"},
             {"--club-server=club", "--station-names=A", "--server-names=a.lan,\"host\""},
             {"--club-server=club", "--station-names=A", "--club=nats://h:4222"},
             {"--station-names=A"},
             {"--tls"},
             {"--club-credentials=A.creds"},
             {"--club=nats://h:4222", "--station=A", "--club-credentials="},
             {"--club=nats://user:pw@h:4222", "--station=A", "--club-credentials=A.creds"},
             {"--club-stream"},
             {"--club=nats://h:4222", "--station=A", "--club-stream"},
             {"--club=nats://h:4222", "--club-stream", "--club-log=C.FDD"},
             {"--club=nats://h:4222", "--station=A", "--club-log=C.FDD", "--station-names=B"},
             {"--club=nats://h:4222", "--station=A", "--club-log=C.FDD", "--tls"},
             {"--club=nats://h:4222"},
         }) {
        std::string trace;
        for (const std::string& arg : args) trace += arg + " ";
        SCOPED_TRACE(trace);
        EXPECT_NE(parseOptions(args).error, "");
    }
}

// A refusal never repeats a URL: it may hold a token or a password.
TEST(Options, ClubRefusalsKeepTheSecretsOut) {
    const std::vector<std::vector<std::string>> cases = {
        {"--club=http://tok3n@host:4222", "--station=A"},
        {"--club=nats://tok3n@host:4222,", "--station=A"},
        {"--club=nats://", "--station=A"},
        {"--club=nats://tok3n@host:4222 x", "--station=A"},
        {"--club=nats://tok3n@host:4222"},
        {"--club=nats://tok3n@host:4222", "--station="},
        {"--club=nats://tok3n@host:4222", "--station=ABCDEF"},
        {"--club=nats://tok3n@host:4222", "--station=A-1"},
        {"--station=A"},
        {"--club-log=/tmp/club.fdd", "--station=A"},
        {"--club=nats://tok3n@host:4222", "--station=A", "--club-log="},
        {"--club=nats://tok3n@host:4222", "--station=A", "--force"},
        {"--takeover"},
        {"--club=nats://tok3n@host:4222", "--station=A", "--club-log=C.FDD", "--check=C.FDD"},
        {"--club=nats://tok3n@host:4222", "--station=A", "--club-log=C.FDD", "DAY1"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        std::string error = parseOptions(args).error;
        EXPECT_NE(error, "");
        EXPECT_EQ(error.find("tok3n"), std::string::npos) << error;
    }
}

// What the process list shows of the arguments once the program has read them.
TEST(Options, CredentialsAreHiddenFromTheProcessList) {
    const std::pair<const char*, const char*> cases[] = {
        {"--club=nats://127.0.0.1:4222", "--club=nats://127.0.0.1:4222"},
        {"--club=nats://tok3n@host:4222", "--club=nats://***@host:4222"},
        {"--club=tls://u:pw@a:1,nats://b:2,nats://t@c:3/x", "--club=tls://***@a:1,nats://b:2,nats://***@c:3/x"},
        {"--club=nats://a-much-longer-token-than-three@h", "--club=nats://***@h"},
        {"--club=nats://host:4222/p@th", "--club=nats://host:4222/p@th"},
        {"--station=tok3n@", "--station=tok3n@"},
        {"nats://tok3n@host", "nats://tok3n@host"},
    };
    for (const auto& [arg, shown] : cases) {
        SCOPED_TRACE(arg);
        EXPECT_EQ(hideCredentials(arg), shown);
    }
}

// The arguments written back where the kernel laid them: packed from the first one, the
// rest of the area NULs, never a byte past its end. A mark longer than its secret cuts
// the last argument short rather than overrun.
TEST(Options, CredentialsAreHiddenInTheProcessesOwnArguments) {
    const struct {
        std::vector<std::string> args;
        std::string area;  // what the argument area holds afterwards, NULs shown as "|"
    } cases[] = {
        {{"qx0z", "--club=nats://tok3n@h:1,tls://u:pw@a:2", "--station=A"},
         "qx0z|--club=nats://***@h:1,tls://***@a:2|--station=A||||"},
        {{"qx0z", "--audio=none", "--club=nats://t@h", "--station=A"}, "qx0z|--audio=none|--club=nats://***@h|--station|"},
        {{"qx0z", "--audio=none"}, "qx0z|--audio=none|"},
    };
    for (const auto& c : cases) {
        std::string area;
        for (const std::string& arg : c.args) area += arg + '\0';
        std::string buffer = area + "GUARD";
        std::vector<char*> argv;
        for (std::size_t at = 0; argv.size() < c.args.size(); at += std::strlen(buffer.data() + at) + 1)
            argv.push_back(buffer.data() + at);
        hideCredentialsInPlace(static_cast<int>(argv.size()), argv.data());
        std::string shown = buffer.substr(0, area.size());
        std::replace(shown.begin(), shown.end(), '\0', '|');
        EXPECT_EQ(shown, c.area);
        EXPECT_EQ(buffer.substr(area.size()), "GUARD");
        for (std::size_t i = 1; i + 1 < argv.size(); ++i) EXPECT_STREQ(argv[i], hideCredentials(c.args[i]).c_str());
    }
}

TEST(Options, ALogFileASummaryOrACheck) {
    ParsedOptions named = parseOptions({"--audio=none", "DAY1"});
    EXPECT_EQ(named.error, "");
    EXPECT_EQ(named.options.logFile, "DAY1");
    ParsedOptions summary = parseOptions({"--format=json", "--summary=logs/FD.FDD"});
    EXPECT_EQ(summary.error, "");
    EXPECT_EQ(summary.options.summaryFile, "logs/FD.FDD");
    EXPECT_TRUE(summary.options.json);
    EXPECT_FALSE(parseOptions({"--summary=FD.FDD", "--format=text"}).options.json);
    EXPECT_EQ(parseOptions({"--check=-odd name.FDD"}).options.checkFile, "-odd name.FDD");

    // The uses go one at a time, and --format only with the summary.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"DAY1", "DAY2"},
             {"--summary=A.FDD", "--check=A.FDD"},
             {"--format=json"},
             {"--check=A.FDD", "--format=json"},
             {"DAY1", "--summary=A.FDD"},
             {"--check=A.FDD", "DAY1"},
         }) {
        SCOPED_TRACE(args.front() + " " + args.back());
        EXPECT_NE(parseOptions(args).error, "");
    }
}

struct BinaryRun {
    int status;
    std::string out;
};

BinaryRun runBinary(const std::string& args) {
    std::string command = std::string(QX0Z_BINARY) + " " + args + " 2>&1 </dev/null";
    BinaryRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe)) run.out += buffer.data();
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(Binary, HelpVersionAndUnknownOption) {
    BinaryRun help = runBinary("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"LOGFILE", "--audio", "--printer", "--text-storage", "--drive", "--club", "--station",
                               "--takeover", "--club-log", "--club-credentials", "--club-stream", "--club-server",
                               "--station-names", "--tls", "--server-names", "--force", "--board", "--summary", "--format=json", "--check", "--rig",
                               "--help", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    BinaryRun version = runBinary("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("qx0z ") + QX0Z_VERSION + "\n");

    BinaryRun unknown = runBinary("--frobnicate");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.out.find("unknown option '--frobnicate'"), std::string::npos);

    BinaryRun badName = runBinary("FIELD-DAY.FDD");
    EXPECT_EQ(badName.status, 2);
    EXPECT_EQ(badName.out.rfind("qx0z: not started: LOAD FILE takes no log named 'FIELD-DAY.FDD'; name it ", 0), 0u)
        << badName.out;
    EXPECT_EQ(std::count(badName.out.begin(), badName.out.end(), '\n'), 1) << badName.out;
}

}  // namespace
}  // namespace qx0z::test
