// Reading the command line.
#include "platform/options.h"

#include <cctype>
#include <charconv>

namespace qx0z {

namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

constexpr std::size_t stationNameMax = 5;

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
            if (o.printer.empty()) parsed.error = "--printer needs a file, a device, lp or lp:QUEUE";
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
    if (!o.clubUrls.empty() && o.station.empty()) parsed.error = "--club needs --station=NAME";
    if (o.clubUrls.empty() && !o.station.empty()) parsed.error = "--station goes with --club";
    if (o.clubUrls.empty() && !o.clubLog.empty()) parsed.error = "--club-log goes with --club";
    if (o.clubUrls.empty() && o.takeover) parsed.error = "--takeover goes with --club";
    if (o.clubLog.empty() && o.cabrilloFile.empty() && o.force)
        parsed.error = "--force goes with --club-log or --cabrillo";
    if (!o.cabrilloFile.empty() && o.logFile.empty()) parsed.error = "--cabrillo needs the LOGFILE it is written from";
    if (!o.cabrilloFile.empty() && (!o.clubUrls.empty() || !o.summaryFile.empty() || !o.checkFile.empty()))
        parsed.error = "--cabrillo goes with a LOGFILE alone, not with --club, --summary or --check";
    if (!o.clubLog.empty() && (!o.summaryFile.empty() || !o.checkFile.empty() || !o.logFile.empty() || o.takeover))
        parsed.error = "--club-log goes without --summary, --check, --takeover and a LOGFILE";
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
    std::string out(arg);
    if (!startsWith(out, "--club=")) return out;
    std::size_t pos = 7;
    while (pos < out.size()) {
        std::size_t end = out.find(',', pos);
        if (end == std::string::npos) end = out.size();
        std::size_t scheme = out.find("://", pos);
        if (scheme != std::string::npos && scheme < end) {
            std::size_t start = scheme + 3;
            std::size_t hostEnd = out.find('/', start);
            if (hostEnd == std::string::npos || hostEnd > end) hostEnd = end;
            std::size_t at = out.rfind('@', hostEnd == 0 ? 0 : hostEnd - 1);
            if (at != std::string::npos && at >= start && at < hostEnd)
                for (std::size_t i = start; i < at; ++i) out[i] = '*';
        }
        pos = end + 1;
    }
    return out;
}

std::string helpText() {
    return "Usage: qx0z [OPTION]... [LOGFILE]\n"
           "  or:  qx0z --summary=FILE [--format=json]\n"
           "  or:  qx0z --check=FILE\n"
           "  or:  qx0z --club=URL --station=NAME --club-log=FILE [--force]\n"
           "  or:  qx0z --cabrillo=FILE [--force] LOGFILE\n"
           "A Field Day contest logger for a 40 x 25 terminal.\n"
           "\n"
           "  LOGFILE                load this log after the opening screen, as LOAD FILE\n"
           "                         would (DAY1 or DAY1.FDD for DAY1.FDD)\n"
           "  --audio=none           no sound\n"
           "  --audio=wav:FILE       write the sound into a WAV file instead of playing it\n"
           "  --printer=FILE         append the printed log, raw, to FILE or a device\n"
           "  --printer=lp[:QUEUE]   hand the printed log to the print spooler\n"
           "  --text-storage=BYTES   size of the log's text storage (default 401540)\n"
           "  --drive=X:FOLDER       let drive X: in file names stand for FOLDER\n"
           "  --club=URL[,URL...]    share the QSOs with the club's NATS servers\n"
           "  --station=NAME         the station's club name, 1 to 5 letters or digits\n"
           "  --takeover             go on as NAME although another laptop used it lately\n"
           "  --club-log=FILE        write the club's log, every station's QSOs without\n"
           "                         the dupes, as a log file and exit\n"
           "  --force                let --club-log or --cabrillo replace FILE\n"
           "  --summary=FILE         print the entry summary of the log file FILE and exit\n"
           "  --format=json          with --summary: print it as one JSON object\n"
           "  --check=FILE           report what is wrong in the log file FILE and exit:\n"
           "                         0 nothing found, 1 something found, 2 unreadable\n"
           "  --cabrillo=FILE        write the entry of LOGFILE, a log of the current\n"
           "                         rules, as a Cabrillo file and exit\n"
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
