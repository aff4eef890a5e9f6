// The test harness: the headless platform wired to a System, and the thread hand-over.
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "log/log_capacity.h"
#include "platform/posix/posix_file_system.h"

namespace qx0z::test {

Harness::Harness(std::uint32_t textStorage)
    : files(std::make_unique<NoDisk>()),
      platform(display, keyboard, clock, speaker, *files, printer, textStorage),
      sys(platform) {
    sys.startupFreeSpace = freeTextSpace(sys);
}

Harness::Harness(std::unique_ptr<FileSystem> fileSystem, std::uint32_t textStorage)
    : files(std::move(fileSystem)),
      platform(display, keyboard, clock, speaker, *files, printer, textStorage),
      sys(platform) {
    sys.startupFreeSpace = freeTextSpace(sys);
}

Harness::Harness(const RuleSet& rules, std::unique_ptr<FileSystem> fileSystem)
    : files(fileSystem ? std::move(fileSystem) : std::make_unique<NoDisk>()),
      platform(display, keyboard, clock, speaker, *files, printer, textStorageFor(rules, defaultTextStorage)),
      sys(platform, rules) {
    sys.startupFreeSpace = freeTextSpace(sys);
}

Harness::~Harness() {
    keyboard.stop();
    if (program_.joinable()) program_.join();
}

void Harness::start(Next first, bool withStartUp) {
    startWith([first, withStartUp](System& s) {
        if (withStartUp) startUp(s);
        runProgram(s, first);
    });
}

void Harness::startWith(std::function<void(System&)> body) {
    program_ = std::thread([this, body = std::move(body)] {
        try {
            body(sys);
        } catch (const ScriptEnd&) {
        }
        keyboard.programEnded();
    });
    settle();
}

void Harness::settle() {
    if (!keyboard.settle()) ADD_FAILURE() << "the program did not come back to a key wait";
}

void Harness::press(const std::string& key) {
    keyboard.type(key);
    settle();
}

void Harness::type(std::string_view text) {
    for (char c : text) press(std::string(1, c));
}

void Harness::wait(double seconds) {
    keyboard.delay(seconds);
    settle();
}

std::string Harness::textAt(int row, int col, int len) const {
    return cp437ToUtf8(platform.screen.text(row, col, len));
}

std::string Harness::shownAt(int row, int col, int len) const {
    return cp437ToUtf8(display.shown.text(row, col, len));
}

std::vector<std::string> Harness::tunes() {
    std::lock_guard lock(speaker.mutex);
    std::vector<std::string> names;
    for (std::size_t i = tunesSeen_; i < speaker.played.size(); ++i) {
        auto name = tuneNameOf(speaker.played[i]);
        names.emplace_back(name ? std::string(*name) : speaker.played[i]);
    }
    return names;
}

void Harness::clearTunes() {
    std::lock_guard lock(speaker.mutex);
    tunesSeen_ = speaker.played.size();
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qx0z-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no temporary folder";
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::put(std::string_view name, std::string_view bytes) const {
    std::ofstream out(pathOf(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) ADD_FAILURE() << "cannot write " << pathOf(name);
}

std::optional<std::string> TempFolder::bytesOf(std::string_view name) const {
    std::ifstream in(pathOf(name), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> TempFolder::names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::unique_ptr<FileSystem> onDisk(const TempFolder& folder) {
    return makePosixFileSystem({.root = folder.path(), .drives = {}, .write = nullptr});
}

namespace {
void failIfSet(const std::atomic<int>& code) {
    if (int c = code.load(); c != 0) throw PlatformError(c);
}
}  // namespace

void FaultyFileSystem::probe(std::string_view dosName) {
    failIfSet(probeFails);
    inner_->probe(dosName);
}

std::string FaultyFileSystem::readFile(std::string_view dosName, std::size_t maxBytes) {
    failIfSet(readFails);
    return inner_->readFile(dosName, maxBytes);
}

void FaultyFileSystem::writeFile(std::string_view dosName, std::string_view bytes) {
    failIfSet(writeFails);
    inner_->writeFile(dosName, bytes);
}

FileSystem::Listing FaultyFileSystem::list(std::string_view pattern) {
    failIfSet(listFails);
    return inner_->list(pattern);
}

}  // namespace qx0z::test
