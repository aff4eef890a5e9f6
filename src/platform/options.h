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

struct PlatformOptions {
    bool help = false;
    bool version = false;
    std::string audio;    // "" (the sound device), "none", "wav:FILE"
    std::string printer;  // "" (spooler or print file), "lp", "lp:QUEUE", or a file or device
    std::uint32_t textStorage = 0;  // 0: the default budget
    std::vector<DriveMapping> drives;
    std::vector<std::string> clubUrls;  // nats:// or tls://; may hold a secret, never shown
    std::string station;                // upper-cased; set whenever clubUrls is
    std::string clubLog;      // --club-log=FILE: a path; write the club's log there and exit
    bool force = false;       // --force: the club's log may replace a file
    bool takeover = false;    // --takeover: go on with a name another laptop used lately
    std::string logFile;      // LOGFILE: loaded after the about screen, as LOAD FILE would
    std::string summaryFile;  // --summary=FILE: print the entry summary and exit
    std::string checkFile;    // --check=FILE: report what is wrong in the log and exit
    bool json = false;        // --format=json, with --summary
    std::optional<RigOption> rig;  // nothing: no radio is followed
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

// `arg` with every secret of a server URL (the user:password or token before "@") blanked
// out by "*", the same length; other arguments come back as they are. The program writes
// it over its own arguments, so that a password given with --club does not stay readable
// by every user of the machine in the process list.
std::string hideCredentials(std::string_view arg);
std::string helpText();

}  // namespace qx0z
