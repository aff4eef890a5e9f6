// qx0z: builds the terminal platform from the command line and runs the program.
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/log_commands.h"
#include "app/rescue.h"
#include "files/file_dialogs.h"
#include "logging/radio_follower.h"
#include "platform/devices.h"
#include "platform/hamlib/hamlib_radio.h"
#include "platform/options.h"
#include "platform/terminal/terminal.h"
#include "ui/system.h"

#ifndef QX0Z_VERSION
#define QX0Z_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
    using namespace qx0z;
    ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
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

    std::size_t textStorage = options.textStorage ? options.textStorage : defaultTextStorage;
    if (!options.summaryFile.empty())
        return printEntrySummary(options.summaryFile, options.json, textStorage, std::cout, std::cerr);
    if (!options.checkFile.empty()) return checkLogFile(options.checkFile, textStorage, std::cout, std::cerr);
    std::optional<std::string> logName;
    if (!options.logFile.empty() && !(logName = logNameFromArgument(options.logFile))) {
        std::fprintf(stderr,
                     "qx0z: LOAD FILE takes no log named '%s': up to 22 letters, digits, ':' and '\\',\n"
                     "with or without .FDD\n",
                     options.logFile.c_str());
        return 2;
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
    } catch (const std::runtime_error& failure) {
        std::fprintf(stderr, "qx0z: %s\n", failure.what());
        return 1;
    }
    Platform platform(terminal->display(), terminal->keyboard(), terminal->clock(), *speaker, *files, *printer,
                      static_cast<std::uint32_t>(textStorage));
    System sys(platform);
    // Closing the window or shutting down must not lose the log. The hook runs on this
    // thread between keys, after the terminal has been given back.
    terminal->onHangup([&sys](int) {
        if (!holdsWork(sys)) return;
        if (auto name = writeRescueFile(sys))
            std::printf("qx0z: the log was saved to %s\n", name->c_str());
        else
            std::printf("qx0z: the log could not be saved\n");
        std::fflush(stdout);
    });
    if (radio) {
        followRadio(sys, *radio);
        radio->startPolling([&keyboard = terminal->keyboard()] { keyboard.wake(); });
    } else if (radioNotOpened) {
        showRadioNotOpened(sys, *radioNotOpened);
    }
    startUp(sys);
    runProgram(sys, logName ? openLogAtStart(sys, *logName) : Next::mainMenu);
    terminal->leave(platform.screen);
    return 0;
}
