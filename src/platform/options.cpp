// Reading the command line.
#include "platform/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "platform/tls/certificates.h"

namespace qx0z {

namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

constexpr std::size_t stationNameMax = 5;
// What stands for a secret in a URL shown: the same whatever the secret's length.
constexpr std::string_view secretMark = "***";

// A server's URL: nats:// or tls:// and something after it. Refusals never repeat the
// URL, which may carry a token or a password.
bool isServerUrl(const std::string& url) {
    for (const char* scheme : {"nats://", "tls://"}) {
        std::string prefix(scheme);
        if (startsWith(url, prefix) && url.size() > prefix.size()) {
            for (char c : url)
                if (static_cast<unsigned char>(c) <= ' ') return false;
            return true;
        }
    }
    return false;
}

std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// 1 to 5 letters or digits, upper-cased; empty for anything else.
std::string stationName(const std::string& text) {
    if (text.empty() || text.size() > stationNameMax) return {};
    std::string name;
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return {};
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

// "[ADDRESS:]PORT", the address an IPv4 one, a name, or an IPv6 one in brackets.
std::optional<BoardOption> boardOption(const std::string& text) {
    BoardOption board;
    std::string port = text;
    std::size_t colon = text.rfind(':');
    if (colon != std::string::npos) {
        std::string address = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (address.size() > 2 && address.front() == '[' && address.back() == ']')
            address = address.substr(1, address.size() - 2);
        if (address.empty()) return std::nullopt;
        for (char c : address)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':') return std::nullopt;
        board.address = address;
    }
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), board.port);
    if (port.empty() || ec != std::errc() || end != port.data() + port.size() || board.port < 0 || board.port > 65535)
        return std::nullopt;
    return board;
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    PlatformOptions& o = parsed.options;
    bool formatGiven = false;
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (startsWith(arg, "--audio=")) {
            o.audio = arg.substr(8);
            if (o.audio != "none" && !(startsWith(o.audio, "wav:") && o.audio.size() > 4)) {
                parsed.error = "--audio takes none or wav:FILE, not '" + o.audio + "'";
            }
        } else if (startsWith(arg, "--printer=")) {
            o.printer = arg.substr(10);
            if (o.printer.empty() || o.printer == "text:")
                parsed.error = "--printer needs a file, a device, text:FILE, lp or lp:QUEUE";
        } else if (startsWith(arg, "--text-storage=")) {
            std::string value = arg.substr(15);
            std::uint32_t bytes = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), bytes);
            if (ec != std::errc() || end != value.data() + value.size() || bytes == 0) {
                parsed.error = "--text-storage needs a number of bytes, not '" + value + "'";
            } else {
                o.textStorage = bytes;
            }
        } else if (startsWith(arg, "--drive=")) {
            std::string value = arg.substr(8);
            if (value.size() < 3 || !std::isalpha(static_cast<unsigned char>(value[0])) || value[1] != ':') {
                parsed.error = "--drive takes X:FOLDER, not '" + value + "'";
            } else {
                o.drives.push_back({static_cast<char>(std::toupper(static_cast<unsigned char>(value[0]))),
                                    value.substr(2)});
            }
        } else if (startsWith(arg, "--club=")) {
            o.clubUrls = splitCommas(arg.substr(7));
            for (const std::string& url : o.clubUrls)
                if (!isServerUrl(url)) parsed.error = "--club takes nats:// or tls:// URLs, separated by commas";
        } else if (startsWith(arg, "--station=")) {
            o.station = stationName(arg.substr(10));
            if (o.station.empty()) parsed.error = "--station takes a name of 1 to 5 letters or digits";
        } else if (startsWith(arg, "--club-log=")) {
            o.clubLog = arg.substr(11);
            if (o.clubLog.empty()) parsed.error = "--club-log needs a file";
        } else if (startsWith(arg, "--board=")) {
            o.board = boardOption(arg.substr(8));
            if (!o.board) parsed.error = "--board takes [ADDRESS:]PORT, such as 8080 or 0.0.0.0:8080";
        } else if (startsWith(arg, "--club-credentials=")) {
            o.clubCredentials = arg.substr(19);
            if (o.clubCredentials.empty()) parsed.error = "--club-credentials needs a file";
        } else if (arg == "--club-stream") {
            o.clubStream = true;
        } else if (startsWith(arg, "--club-server=")) {
            o.clubServer = arg.substr(14);
            if (o.clubServer.empty()) parsed.error = "--club-server needs a folder";
        } else if (startsWith(arg, "--station-names=")) {
            o.stationNames.clear();
            for (const std::string& part : splitCommas(arg.substr(16))) {
                std::string name = stationName(part);
                if (name.empty()) {
                    parsed.error = "--station-names takes names of 1 to 5 letters or digits, separated by commas";
                } else if (std::find(o.stationNames.begin(), o.stationNames.end(), name) != o.stationNames.end()) {
                    parsed.error = "--station-names names " + name + " twice";
                }
                o.stationNames.push_back(name);
            }
        } else if (arg == "--tls") {
            o.tls = true;
        } else if (startsWith(arg, "--server-names=")) {
            o.serverNames = splitCommas(arg.substr(15));
            for (const std::string& name : o.serverNames)
                if (!isHostName(name) && !isIpAddress(name))
                    parsed.error = "--server-names takes host names and IP addresses, separated by commas";
        } else if (arg == "--force") {
            o.force = true;
        } else if (arg == "--takeover") {
            o.takeover = true;
        } else if (startsWith(arg, "--summary=")) {
            o.summaryFile = arg.substr(10);
            if (o.summaryFile.empty()) parsed.error = "--summary needs a log file";
        } else if (startsWith(arg, "--check=")) {
            o.checkFile = arg.substr(8);
            if (o.checkFile.empty()) parsed.error = "--check needs a log file";
        } else if (startsWith(arg, "--format=")) {
            std::string value = arg.substr(9);
            if (value != "text" && value != "json") parsed.error = "--format takes text or json, not '" + value + "'";
            o.json = value == "json";
            formatGiven = true;
        } else if (!arg.empty() && arg[0] != '-') {
            if (!o.logFile.empty()) parsed.error = "one LOGFILE only, not also '" + arg + "'";
            o.logFile = arg;
        } else if (startsWith(arg, "--cabrillo=")) {
            o.cabrilloFile = arg.substr(11);
            if (o.cabrilloFile.empty()) parsed.error = "--cabrillo needs a file";
        } else if (startsWith(arg, "--rules=")) {
            o.rules = arg.substr(8);
            if (o.rules.empty()) parsed.error = "--rules needs the name of a rule set";
        } else if (startsWith(arg, "--rig=")) {
            std::string value = arg.substr(6);
            std::size_t colon = value.find(':');
            std::string model = value.substr(0, colon);
            RigOption rig;
            auto [end, ec] = std::from_chars(model.data(), model.data() + model.size(), rig.model);
            if (colon != std::string::npos) rig.device = value.substr(colon + 1);
            if (ec != std::errc() || end != model.data() + model.size() || rig.model <= 0 ||
                (colon != std::string::npos && rig.device.empty())) {
                parsed.error = "--rig takes MODEL[:DEVICE], a Hamlib model number and its device, not '" + value + "'";
            } else {
                o.rig = rig;
            }
        } else {
            parsed.error = "unknown option '" + arg + "'";
        }
        if (!parsed.error.empty()) return parsed;
    }
    if (o.board && o.clubUrls.empty()) parsed.error = "--board goes with --club";
    if (o.board && (!o.station.empty() || !o.clubLog.empty() || o.clubStream || o.takeover || o.rig ||
                    !o.logFile.empty() || !o.summaryFile.empty() || !o.checkFile.empty()))
        parsed.error =
            "--board goes without --station, --club-log, --club-stream, --takeover, --rig, --summary, --check and a "
            "LOGFILE";
    if (!parsed.error.empty()) return parsed;
    if (!o.clubUrls.empty() && o.station.empty() && !o.clubStream && !o.board)
        parsed.error = "--club needs --station=NAME";
    if (o.clubUrls.empty() && !o.station.empty()) parsed.error = "--station goes with --club";
    if (o.clubUrls.empty() && !o.clubLog.empty()) parsed.error = "--club-log goes with --club";
    if (o.clubUrls.empty() && o.takeover) parsed.error = "--takeover goes with --club";
    if (o.clubUrls.empty() && !o.clubCredentials.empty()) parsed.error = "--club-credentials goes with --club";
    if (o.clubUrls.empty() && o.clubStream) parsed.error = "--club-stream goes with --club";
    if (o.clubStream && (!o.station.empty() || !o.clubLog.empty() || o.takeover))
        parsed.error = "--club-stream goes without --station, --club-log and --takeover";
    if (!o.clubCredentials.empty())
        for (const std::string& url : o.clubUrls)
            if (url.find('@') != std::string::npos)
                parsed.error = "--club-credentials goes with URLs that hold no token or password";
    if (o.clubLog.empty() && o.clubServer.empty() && o.cabrilloFile.empty() && o.force)
        parsed.error = "--force goes with --club-log, --club-server or --cabrillo";
    if (o.clubServer.empty() && o.clubLog.empty() && !o.stationNames.empty())
        parsed.error = "--station-names goes with --club-server or --club-log";
    if (!o.clubLog.empty() && !o.stationNames.empty() &&
        std::find(o.stationNames.begin(), o.stationNames.end(), o.station) == o.stationNames.end())
        parsed.error = "--club-log's --station-names must name the --station whose header it writes";
    if (o.clubServer.empty() && (o.tls || !o.serverNames.empty()))
        parsed.error = "--tls and --server-names go with --club-server";
    if (!o.clubServer.empty()) {
        if (o.stationNames.empty()) parsed.error = "--club-server needs --station-names=NAME,NAME,...";
        if (o.tls && o.serverNames.empty())
            parsed.error = "--tls needs --server-names: the names and addresses the stations reach the server by";
        if (!o.clubUrls.empty() || !o.logFile.empty() || !o.summaryFile.empty() || !o.checkFile.empty() || o.rig)
            parsed.error = "--club-server goes without --club, --summary, --check, --rig and a LOGFILE";
    }
    if ((!o.clubLog.empty() || o.clubStream) &&
        (!o.summaryFile.empty() || !o.checkFile.empty() || !o.logFile.empty() || o.takeover))
        parsed.error = "--club-log and --club-stream go without --summary, --check, --takeover and a LOGFILE";
    if (!o.cabrilloFile.empty() && o.logFile.empty() && o.clubUrls.empty())
        parsed.error = "--cabrillo needs the LOGFILE it is written from, or --club for the club's stream";
    if (!o.cabrilloFile.empty() && !o.clubUrls.empty() &&
        (!o.logFile.empty() || !o.clubLog.empty() || o.clubStream || o.takeover || o.board))
        parsed.error =
            "--cabrillo with --club goes without a LOGFILE, --club-log, --club-stream, --takeover and --board";
    if (!o.cabrilloFile.empty() && (!o.summaryFile.empty() || !o.checkFile.empty() || !o.clubServer.empty()))
        parsed.error = "--cabrillo goes without --club-server, --summary and --check";
    if (!o.summaryFile.empty() && !o.checkFile.empty()) {
        parsed.error = "--summary and --check go one at a time";
    } else if (formatGiven && o.summaryFile.empty()) {
        parsed.error = "--format goes with --summary";
    } else if (!o.logFile.empty() && (!o.summaryFile.empty() || !o.checkFile.empty())) {
        parsed.error = "a LOGFILE goes without --summary and --check";
    }
    return parsed;
}

std::string hideCredentials(std::string_view arg) {
    std::string in(arg);
    if (!startsWith(in, "--club=")) return in;
    std::string out = in.substr(0, 7);
    std::size_t pos = 7;
    for (;;) {
        std::size_t end = in.find(',', pos);
        if (end == std::string::npos) end = in.size();
        std::string url = in.substr(pos, end - pos);
        std::size_t scheme = url.find("://");
        if (scheme != std::string::npos) {
            std::size_t start = scheme + 3;
            std::size_t hostEnd = std::min(url.find('/', start), url.size());
            std::size_t at = url.rfind('@', hostEnd == 0 ? 0 : hostEnd - 1);
            if (at != std::string::npos && at >= start && at < hostEnd) url.replace(start, at - start, secretMark);
        }
        out += url;
        if (end == in.size()) return out;
        out += ',';
        pos = end + 1;
    }
}

void hideCredentialsInPlace(int argc, char** argv) {
    if (argc < 2) return;
    std::vector<std::string> shown;
    bool changed = false;
    for (int i = 1; i < argc; ++i) {
        shown.push_back(hideCredentials(argv[i]));
        changed = changed || shown.back() != argv[i];
    }
    if (!changed) return;
    // The arguments lie one after the other, each ended by its NUL, as the kernel laid
    // them out; the process list shows that area. Laid out anew from the first
    // argument, they may take less room than before, and the rest becomes NULs, so that
    // no gap is left where a secret's length could be read.
    char* area = argv[1];
    char* last = argv[argc - 1];
    bool laidInOrder = true;
    for (int i = 2; i < argc; ++i) laidInOrder = laidInOrder && argv[i] == argv[i - 1] + std::strlen(argv[i - 1]) + 1;
    if (!laidInOrder) {
        // Each in its own place then: never past its end.
        for (int i = 1; i < argc; ++i) {
            std::size_t room = std::strlen(argv[i]);
            std::string& text = shown[static_cast<std::size_t>(i - 1)];
            std::memset(argv[i], 0, room);
            std::memcpy(argv[i], text.data(), std::min(room, text.size()));
        }
        return;
    }
    std::size_t room = static_cast<std::size_t>(last - area) + std::strlen(last) + 1;
    std::string packed;
    for (const std::string& text : shown) packed += text + '\0';
    // Marks longer than the secrets they stand for (of one or two characters) may not
    // fit: the end is cut, which the process list alone would miss.
    if (packed.size() > room) {
        packed.resize(room);
        packed.back() = '\0';
    }
    std::memset(area, 0, room);
    std::memcpy(area, packed.data(), packed.size());
    std::size_t at = 0;
    for (int i = 1; i < argc; ++i) {
        argv[i] = area + std::min(at, room - 1);
        at += shown[static_cast<std::size_t>(i - 1)].size() + 1;
    }
}

std::string helpText() {
    return "Usage: qx0z [OPTION]... [LOGFILE]\n"
           "  or:  qx0z --summary=FILE [--format=json]\n"
           "  or:  qx0z --check=FILE\n"
           "  or:  qx0z --club=URL --station=NAME --club-log=FILE\n"
           "            [--station-names=NAME,...] [--force]\n"
           "  or:  qx0z --club=URL --club-credentials=FILE --club-stream\n"
           "  or:  qx0z --club-server=FOLDER --station-names=NAME,...\n"
           "            [--server-names=HOST,...] [--tls] [--force]\n"
           "  or:  qx0z --club=URL [--club-credentials=FILE] --board=[ADDRESS:]PORT\n"
           "            [--rules=current]\n"
           "  or:  qx0z --cabrillo=FILE [--force] LOGFILE\n"
           "  or:  qx0z --club=URL --station=NAME --cabrillo=FILE [--force]\n"
           "A Field Day contest logger for a 40 x 25 terminal.\n"
           "\n"
           "  LOGFILE                load this log after the opening screen, as LOAD FILE\n"
           "                         would (DAY1 or DAY1.FDD for DAY1.FDD)\n"
           "  --audio=none           no sound\n"
           "  --audio=wav:FILE       write the sound into a WAV file instead of playing it\n"
           "  --printer=FILE         append the printed log, raw, to FILE or a device\n"
           "  --printer=text:FILE    append the printed log to FILE as UTF-8 text\n"
           "  --printer=lp[:QUEUE]   hand the printed log to the print spooler\n"
           "  --text-storage=BYTES   size of the log's text storage (default 401540)\n"
           "  --drive=X:FOLDER       let drive X: in file names stand for FOLDER\n"
           "  --club=URL[,URL...]    share the QSOs with the club's NATS servers\n"
           "  --station=NAME         the station's club name, 1 to 5 letters or digits\n"
           "  --takeover             go on as NAME although another laptop used it lately\n"
           "  --club-log=FILE        write the club's log, every station's QSOs without\n"
           "                         the dupes, as a log file and exit\n"
           "  --club-credentials=FILE\n"
           "                         meet the club's servers with the credentials file\n"
           "                         that --club-server wrote for this station\n"
           "  --club-stream          with the organiser's credentials: make the club's\n"
           "                         stream if it is missing; say how it stands and exit\n"
           "  --force                let --club-log or --cabrillo replace FILE,\n"
           "                         --club-server its files\n"
           "  --board=[ADDRESS:]PORT serve the club's board, a live web page of the whole\n"
           "                         club, on PORT (ADDRESS 127.0.0.1 unless given; 0.0.0.0\n"
           "                         for the site's network); no screen, nothing logged\n"
           "  --club-server=FOLDER   write the configuration of the club's NATS server\n"
           "                         and a credentials file per station into FOLDER\n"
           "  --station-names=NAME,...\n"
           "                         with --club-server: the club's stations; with\n"
           "                         --club-log: the only stations the club's log takes\n"
           "  --tls                  with --club-server: TLS, with the club's own\n"
           "                         certificate authority\n"
           "  --server-names=HOST,...\n"
           "                         with --club-server: the names and addresses the\n"
           "                         stations reach the server by\n"
           "  --summary=FILE         print the entry summary of the log file FILE and exit\n"
           "  --format=json          with --summary: print it as one JSON object\n"
           "  --check=FILE           report what is wrong in the log file FILE and exit:\n"
           "                         0 nothing found, 1 something found, 2 unreadable\n"
           "  --cabrillo=FILE        write the entry of LOGFILE, a log of the current\n"
           "                         rules, as a Cabrillo file and exit; with --club,\n"
           "                         the club's, every station's QSOs without the dupes\n"
           "  --rig=MODEL[:DEVICE]   follow the band and mode of a radio through Hamlib:\n"
           "                         its model number and serial port, or 2:HOST:PORT\n"
           "                         for a radio shared by rigctld\n"
           "  --rules=classic        the Field Day rules the program was first written for\n"
           "                         (the default)\n"
           "  --rules=current        today's Field Day: 6 m and 2 m, digital modes, the\n"
           "                         exchange, UTC and today's bonuses\n"
           "  --help                 show this help and exit\n"
           "  --version              show the version and exit\n"
           "\n"
           "Without options the sound goes to the default sound device (silence when there\n"
           "is none) and the printed log to the default print queue, or to the file\n"
           "QX0Z-PRN.TXT in the current directory when no queue is set up.\n";
}

}  // namespace qx0z
