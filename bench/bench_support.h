// What the benchmarks share: a file system that takes everything and keeps nothing, for
// the states that never touch a file, and the program's state on a headless platform.
#pragma once

#include <string>
#include <string_view>

#include "log/log_capacity.h"
#include "platform/headless/headless.h"
#include "platform/options.h"
#include "platform/platform.h"
#include "ui/system.h"

namespace qx0z::bench {

class NoFiles : public FileSystem {
public:
    void probe(std::string_view) override {}
    std::string readFile(std::string_view, std::size_t) override { return {}; }
    void writeFile(std::string_view, std::string_view) override {}
    Listing list(std::string_view) override { return {}; }
};

// The program's state on the headless devices, under `rules` with their default text
// storage.
struct HeadlessStation {
    explicit HeadlessStation(const RuleSet& rules = classicRules)
        : platform(display, keyboard, clock, speaker, files, printer, textStorageFor(rules, defaultTextStorage)),
          sys(platform, rules) {}
    FakeClock clock;
    HeadlessKeyboard keyboard{clock};
    NullDisplay display;
    RecordingSpeaker speaker;
    NoFiles files;
    RecordingPrinter printer;
    Platform platform;
    System sys;
};

}  // namespace qx0z::bench
