// Command-line options. They choose devices, a log to load at start, or a use without
// the screen; the program itself reads no configuration.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx0z {

struct DriveMapping {
    char letter;         // upper case
    std::string folder;  // where X: is on this machine
};

// --rig=MODEL[:DEVICE]: a Hamlib model number and the device it is on.
struct RigOption {
    int model = 0;
    std::string device;  // "": the model's default
};

// --board=[ADDRESS:]PORT: where the club's board listens.
struct BoardOption {
    std::string address = "127.0.0.1";
    int port = 0;  // 0: a free one
};

struct PlatformOptions {
    bool help = false;
    bool version = false;
    std::string audio;    // "" (the sound device), "none", "wav:FILE"
    std::string printer;  // "" (spooler or print file), "lp", "lp:QUEUE", "text:FILE", or a file or device
    std::uint32_t textStorage = 0;  // 0: the default budget
    std::vector<DriveMapping> drives;
    std::vector<std::string> clubUrls;  // nats:// or tls://; may hold a secret, never shown
    std::string station;                // upper-cased; set whenever clubUrls is
    std::string clubLog;      // --club-log=FILE: a path; write the club's log there and exit
    std::string clubCredentials;  // --club-credentials=FILE: the NKey (and CA) to meet the servers with
    bool clubStream = false;      // --club-stream: make sure the club's stream is there and exit
    // --club-server=FOLDER: write the configuration of a club's server there and exit, for
    // the stations of --station-names, with TLS for the names of --server-names.
    std::string clubServer;
    std::vector<std::string> stationNames;  // upper-cased
    bool tls = false;
    std::vector<std::string> serverNames;  // host names or IP addresses
    bool force = false;       // --force: the club's log, or the server's files, may replace files
    bool takeover = false;    // --takeover: go on with a name another laptop used lately
    std::string logFile;      // LOGFILE: loaded after the about screen, as LOAD FILE would
    std::string summaryFile;  // --summary=FILE: print the entry summary and exit
    std::string checkFile;    // --check=FILE: report what is wrong in the log and exit
    bool json = false;        // --format=json, with --summary
    std::optional<RigOption> rig;  // nothing: no radio is followed
    std::optional<BoardOption> board;  // with clubUrls: serve the club's board, no screen
    std::string rules;        // --rules=NAME: the rule set's name; "" for the default
    std::string cabrilloFile;  // --cabrillo=FILE: write the entry of LOGFILE there and exit
};

// Room for 9,999 QSOs: the 4-digit number and counter fields cannot hold more, and
// each append demands free storage of the log's length plus its margin.
inline constexpr std::uint32_t defaultTextStorage = 401540;

struct ParsedOptions {
    PlatformOptions options;
    std::string error;  // not empty: the arguments could not be read
};

ParsedOptions parseOptions(const std::vector<std::string>& args);

// `arg` with every secret of a server URL (the user:password or token before "@")
// replaced by "***", whatever its length; other arguments come back as they are.
std::string hideCredentials(std::string_view arg);
// Writes argv[1] to argv[argc - 1] again, with their secrets hidden, over the process's
// own arguments, so that a password given with --club is not readable by every user of
// the machine in the process list, nor its length. The arguments must have been read
// before: what they held is gone.
void hideCredentialsInPlace(int argc, char** argv);
std::string helpText();

}  // namespace qx0z
