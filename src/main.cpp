// qx0z: builds the terminal platform from the command line and runs the program.
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/club_board.h"
#include "app/club_server.h"
#include "app/club_start.h"
#include "app/log_commands.h"
#include "app/rules_option.h"
#include "app/recovery.h"
#include "app/rescue.h"
#include "app/start_refusal.h"
#include "files/file_dialogs.h"
#include "log/journal_entries.h"
#include "log/log_capacity.h"
#include "logging/radio_follower.h"
#include "platform/devices.h"
#include "platform/hamlib/hamlib_radio.h"
#include "platform/options.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_journal.h"
#include "platform/terminal/terminal.h"
#include "ui/status_line.h"
#include "ui/system.h"

#ifndef QX0Z_VERSION
#define QX0Z_VERSION "0.0.0"
#endif

namespace {

constexpr const char* startFolder = ".";

// The rescue file in the start folder, else in the user's own folder (named in full then).
qx0z::RescueWriter rescueWriter(const std::string& userFolder) {
    return [userFolder](qx0z::System& sys) -> std::optional<std::string> {
        if (auto name = qx0z::writeRescueFile(sys)) return name;
        if (userFolder.empty() || !qx0z::makeFolders(userFolder)) return std::nullopt;
        auto files = qx0z::makePosixFileSystem({.root = userFolder, .drives = {}, .write = nullptr});
        if (auto name = qx0z::writeRescueFile(sys, *files)) return userFolder + "/" + *name;
        return std::nullopt;
    };
}

}  // namespace

int main(int argc, char** argv) {
    using namespace qx0z;
    ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    hideCredentialsInPlace(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "qx0z: %s\nTry 'qx0z --help' for the options.\n", parsed.error.c_str());
        return 2;
    }
    const PlatformOptions& options = parsed.options;
    if (options.help) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("qx0z %s\n", QX0Z_VERSION);
        return 0;
    }

    if (!options.clubServer.empty()) return writeClubServer(options, stdout, stderr);

    // Both read either rule set's log by its own rules.
    if (!options.summaryFile.empty())
        return printEntrySummary(options.summaryFile, options.json, options.textStorage, std::cout, std::cerr);
    if (!options.checkFile.empty()) return checkLogFile(options.checkFile, options.textStorage, std::cout, std::cerr);
    if (!options.cabrilloFile.empty() && options.clubUrls.empty())
        return writeCabrilloFile(options.cabrilloFile, options.logFile, *makeFileSystem(options), options.force,
                                 options.textStorage, std::cout, std::cerr);
    const RulesChoice choice = rulesOfOption(options);
    if (choice.rules == nullptr) {
        std::fprintf(stderr, "qx0z: %s\nTry 'qx0z --help' for the options.\n", choice.error.c_str());
        return 2;
    }
    const RuleSet& rules = *choice.rules;
    // The default holds as many QSOs under every rule set.
    std::size_t textStorage = options.textStorage ? options.textStorage : textStorageFor(rules, defaultTextStorage);
    std::optional<std::string> logName;
    if (!options.logFile.empty() && !(logName = logNameFromArgument(options.logFile)))
        return refuseStart("LOAD FILE takes no log named '" + printablePath(options.logFile) + "'",
                           "name it with up to 22 letters, digits, ':' and '\\', with or without .FDD "
                           "(DAY1, A:FD\\DAY1.FDD)",
                           exitBadLogName);

    // The uses of the club without the screen come first, then the club's own stream,
    // whose client library starts threads of its own: the locale is set before them.
    std::optional<NatsStreamSettings> clubSettings;
    if (!options.clubUrls.empty()) {
        clubSettings = clubStreamSettings(options, stderr);
        if (!clubSettings) return 2;
        if (options.board)
            return runClubBoard(std::move(*clubSettings), options.board->address, options.board->port, rules,
                                stdout);
        if (options.clubStream) return reportClubStreamOf(std::move(*clubSettings), stdout, stderr);
        if (!options.clubLog.empty())
            return writeClubLogFromStream(std::move(*clubSettings), options.station, options.stationNames,
                                          options.clubLog, options.force, rules);
        if (!options.cabrilloFile.empty())
            return writeClubCabrilloFromStream(std::move(*clubSettings), options.station, options.stationNames,
                                               options.cabrilloFile, options.force, rules);
    }
    // Before the journal is opened, so that a refused start leaves nothing behind.
    if (std::optional<TerminalRefusal> refusal = terminalRefusal())
        return refuseStart(refusal->why, refusal->instead, exitUnusableTerminal);
    prepareLocale();
    std::optional<ClubStart> club;
    if (clubSettings) club.emplace(std::move(*clubSettings), options.station, rules);

    // Before the terminal is taken, so that these lines stay readable above it.
    const std::string userFolder = userStateFolder();
    OpenedJournal opened = openPosixJournal(startFolder, userFolder);
    if (opened.result == JournalOpening::locked)
        return refuseStart("another qx0z is already running in " + opened.folder,
                           "leave that one with EXIT TO DOS, or start this one in another folder", exitSecondCopy);
    // A journal of other rules is left alone for the program that reads it.
    if (opened.journal)
        if (auto refusal = journalOfOtherRules(opened.journal->read(), rules, opened.folder))
            return refuseStart(refusal->why, refusal->instead, exitJournalOfOtherRules);
    if (opened.fallback && opened.result == JournalOpening::opened)
        std::fprintf(stderr, "qx0z: the start folder cannot be written; the journal is kept in %s\n",
                     opened.folder.c_str());
    else if (opened.result == JournalOpening::unwritable)
        std::fprintf(stderr, "qx0z: no folder can hold the journal; the log is not protected\n");
    removeLeftoverTemporaries(startFolder);
    for (const DriveMapping& drive : options.drives) removeLeftoverTemporaries(drive.folder);

    if (club) {
        // A journal with a run of the club to recover is this laptop's own restart.
        std::optional<journal::Decoded> journal;
        if (opened.journal) journal = journal::decode(opened.journal->read());
        if (int refused = club->prepare(journal ? &*journal : nullptr, options.takeover, stdout, stderr); refused != 0)
            return refused;
    }

    auto speaker = makeSpeaker(options);
    auto files = makeFileSystem(options);
    auto printer = makePrinter(options);
    std::optional<TerminalSession> terminal;
    // After the terminal, so that its polling ends before the keyboard it wakes goes.
    std::unique_ptr<HamlibRadio> radio;
    std::optional<std::string> radioNotOpened;  // why
    if (options.rig) {
        // Opened before the terminal is taken over, so that the reason stays readable in
        // the terminal's scrollback once the program has ended.
        try {
            radio = std::make_unique<HamlibRadio>(options.rig->model, options.rig->device);
        } catch (const RadioOpenError& failure) {
            std::string rig = std::to_string(options.rig->model);
            if (!options.rig->device.empty()) rig += ":" + options.rig->device;
            std::fprintf(stderr, "qx0z: the radio of --rig=%s could not be opened (%s); going on without it\n",
                         rig.c_str(), failure.what());
            radioNotOpened = failure.what();
        }
    }
    try {
        terminal.emplace();
    } catch (const TerminalRefused& failure) {
        return refuseStart(failure.refusal.why, failure.refusal.instead, exitUnusableTerminal);
    }
    if (rules.keepsUtc()) terminal->clock().keepUtc();
    Platform platform(terminal->display(), terminal->keyboard(), terminal->clock(), *speaker, *files, *printer,
                      static_cast<std::uint32_t>(textStorage));
    platform.journal = opened.journal.get();
    System sys(platform, rules);
    const RescueWriter rescue = rescueWriter(userFolder);
    // Closing the window or shutting down must not lose the log. The hook runs on this
    // thread between keys, after the terminal has been given back. When no rescue file
    // can be written, the journal keeps the log for the next start.
    terminal->onHangup([&sys, &rescue](int) {
        bool needed = holdsWork(sys);
        std::optional<std::string> name = endJournal(sys, needed, rescue);
        if (!needed) return;
        if (name)
            std::printf("qx0z: the log was saved to %s\n", name->c_str());
        else
            std::printf("qx0z: the log could not be saved\n");
        std::fflush(stdout);
    });
    // The club's session runs only with --club; the stream goes after the terminal.
    if (club) club->attach(sys, terminal->keyboard());
    std::optional<RadioFollower> follower;
    if (radio) {
        follower.emplace(sys, *radio);
        radio->startPolling([&keyboard = terminal->keyboard()] { keyboard.wake(); });
    } else if (radioNotOpened) {
        showRadioNotOpened(sys, *radioNotOpened);
    }
    startUp(sys, club ? club->takenOver() : nullptr);
    runProgram(sys, logName ? openLogAtStart(sys, *logName) : Next::mainMenu);
    // EXIT TO DOS: what no save has written goes to a rescue file first.
    bool needed = sys.unsavedChanges && holdsWork(sys);
    std::optional<std::string> name = endJournal(sys, needed, rescue);
    terminal->leave(platform.screen);
    if (club) club->detach(stderr);
    follower.reset();
    club.reset();
    if (name)
        std::printf("qx0z: the log was saved to %s\n", name->c_str());
    else if (needed)
        std::printf("qx0z: the log could not be saved; the journal keeps it for the next start\n");
    return 0;
}
