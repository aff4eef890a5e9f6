// A seeded stream of random keys through every screen, with a random clock, failing
// disks and printers and small text budgets. After every key the program must still be inside its
// screens, the log must be whole and row 25 blank. QX0Z_SOAK_KEYS and QX0Z_SOAK_SEED make a long run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "harness.h"

namespace qx0z::test {
namespace {

struct WeightedKey {
    std::string key;
    int weight;
};

std::vector<WeightedKey> keyAlphabet() {
    std::vector<WeightedKey> keys = {
        {keys::Enter, 30}, {keys::Esc, 12},  {keys::Up, 10},    {keys::Down, 10},  {keys::Left, 8},
        {keys::Right, 8},  {keys::F1, 6},    {keys::F2, 5},     {keys::F3, 6},     {keys::F10, 3},
        {keys::Space, 6},  {keys::Backspace, 5}, {"/", 2},      {"\x03", 1},       {keys::extended(62), 1},
        {keys::extended(71), 1}, {"\t", 1},  {"y", 2},          {"n", 2},          {"-", 1},
        {"\\", 1},        {":", 1},
    };
    for (char c = '0'; c <= '9'; ++c) keys.push_back({std::string(1, c), 4});
    for (char c = 'A'; c <= 'Z'; ++c) keys.push_back({std::string(1, c), 2});
    for (char c : std::string("akwnve")) keys.push_back({std::string(1, c), 2});
    return keys;
}

long envNumber(const char* name, long otherwise) {
    const char* value = std::getenv(name);
    return value ? std::strtol(value, nullptr, 10) : otherwise;
}

// The log text is the header plus whole records, and what the program logged is well formed.
void expectWholeLog(const System& sys, long step) {
    const LogText& text = sys.log.logText;
    ASSERT_GE(text.size(), LOG_HEADER_LENGTH) << "step " << step;
    ASSERT_EQ((text.size() - LOG_HEADER_LENGTH) % QSO_RECORD_LENGTH, 0u) << "step " << step;
    for (std::size_t p = firstRecord; p + QSO_RECORD_LENGTH - 1 <= text.size(); p += QSO_RECORD_LENGTH) {
        std::string_view r = slice(text, p, QSO_RECORD_LENGTH);
        ASSERT_GE(bandModeIndex(r[0]), 0) << "step " << step << " record " << r;
        ASSERT_EQ(r[1], '>') << r;
        std::size_t close = r.find('<');
        ASSERT_NE(close, std::string_view::npos) << r;
        ASSERT_GE(close, 3u) << r;
        for (std::size_t i = 2; i < close; ++i) {
            char c = r[i];
            ASSERT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/') << r;
        }
        for (std::size_t i = close + 1; i < 12; ++i) ASSERT_EQ(r[i], 'x') << r;
        for (std::size_t i = 12; i < 16; ++i) ASSERT_TRUE((r[i] >= '0' && r[i] <= '9') || r[i] == 'x') << r;
        int hour = leadingNumber(r.substr(16, 2)), minute = leadingNumber(r.substr(18, 2));
        ASSERT_TRUE(hour < 24 && minute < 60) << r;
    }
    int sum = 0;
    for (int c : sys.log.bandModeCounts) {
        ASSERT_GE(c, 0) << "step " << step;
        sum += c;
    }
    EXPECT_EQ(sys.log.qsoTotal, sum) << "step " << step;
}

// Row 25 is the status line, which a 24-row terminal does not show: no screen may put
// anything there but blanks.
void expectBlankRow25(const Harness& h, long step) {
    for (int col = 1; col <= screenColumns; ++col) {
        unsigned char ch = h.cellAt(screenRows, col).ch;
        ASSERT_TRUE(ch == ' ' || ch == 0) << "step " << step << ": row 25 reads \"" << h.row(screenRows) << "\"";
    }
}

TEST(Soak, RandomKeysKeepTheProgramInItsScreensAndTheLogWhole) {
    const long totalKeys = envNumber("QX0Z_SOAK_KEYS", 20000);
    const unsigned seed = static_cast<unsigned>(envNumber("QX0Z_SOAK_SEED", 20261222));
    std::mt19937 random(seed);
    const auto alphabet = keyAlphabet();
    std::vector<int> weights;
    for (const auto& k : alphabet) weights.push_back(k.weight);
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    std::uniform_int_distribution<int> percent(0, 99);
    const std::uint32_t budgets[] = {1400, 2000, 3000, 5000, 20000, defaultTextStorage};

    const int diskFailures[] = {53, 57, 61, 64, 67, 68, 70, 71, 72, 76, 7, 99};
    TempFolder folder;
    long step = 0;
    while (step < totalKeys) {
        auto disk = std::make_unique<FaultyFileSystem>(onDisk(folder));
        FaultyFileSystem& faults = *disk;
        Harness h(std::move(disk), budgets[random() % std::size(budgets)]);
        h.clock.set(random() % 86400);
        h.start(Next::mainMenu, percent(random) < 10);
        while (step < totalKeys) {
            ++step;
            int roll = percent(random);
            if (roll < 3) h.clock.set(random() % 86400);
            else if (roll < 6) h.wait((random() % 2000) / 1000.0);
            h.printer.failWith = percent(random) < 5 ? std::vector<int>{24, 25, 27, 57, 68, 7, 99}[random() % 7] : 0;
            for (std::atomic<int>* fault : {&faults.probeFails, &faults.readFails, &faults.writeFails, &faults.listFails})
                *fault = percent(random) < 4 ? diskFailures[random() % std::size(diskFailures)] : 0;
            bool onExitScreen = h.textAt(8, 2, 38) == "║            EXIT TO DOS            ║░";
            std::string key = alphabet[pick(random)].key;
            if (onExitScreen && key == keys::F10 && percent(random) < 80) key = keys::Esc;
            h.press(key);
            if (h.ended()) {
                ASSERT_TRUE(onExitScreen && key == keys::F10) << "the program ended at step " << step;
                break;
            }
            expectWholeLog(h.sys, step);
            expectBlankRow25(h, step);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
    RecordProperty("files", std::to_string(folder.names().size()));
    RecordProperty("keys", std::to_string(totalKeys));
    RecordProperty("seed", std::to_string(seed));
}

}  // namespace
}  // namespace qx0z::test
