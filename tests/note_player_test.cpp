// The note queue: background strings return at once, foreground strings wait for
// everything before them and for their own notes, on a clock the test moves.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "platform/audio/note_player.h"
#include "ui/tunes.h"

namespace qx0z::test {
namespace {

using namespace std::chrono_literals;

// Time that passes only when the test says so. The test can see when the audio thread
// waits and for which moment.
class ManualTime : public AudioTime {
public:
    std::int64_t nowMs() override {
        std::lock_guard lock(mutex_);
        return now_;
    }
    void waitUntil(std::int64_t deadlineMs) override {
        std::unique_lock lock(mutex_);
        waitingFor_ = deadlineMs;
        changed_.notify_all();
        changed_.wait(lock, [&] { return now_ >= deadlineMs || cancelled_; });
        waitingFor_ = -1;
    }
    void cancel() override {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        changed_.notify_all();
    }
    void advanceTo(std::int64_t ms) {
        std::lock_guard lock(mutex_);
        now_ = ms;
        changed_.notify_all();
    }
    // Blocks until the audio thread waits for `deadlineMs`; false after 5 s of real time.
    bool awaitWaiter(std::int64_t deadlineMs) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return waitingFor_ == deadlineMs; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::int64_t now_ = 0;
    std::int64_t waitingFor_ = -1;
    bool cancelled_ = false;
};

// What the audio thread handed over: notes by frequency, "drain" when the queue ran dry.
class RecordingSink : public NoteSink {
public:
    void play(const Note& note) override {
        std::lock_guard lock(mutex);
        events.push_back(std::to_string(note.frequency));
    }
    void drain() override {
        std::lock_guard lock(mutex);
        events.push_back("drain");
    }
    std::vector<std::string> seen() {
        std::lock_guard lock(mutex);
        return events;
    }
    std::mutex mutex;
    std::vector<std::string> events;
};

struct PlayerTest : ::testing::Test {
    PlayerTest() {
        auto s = std::make_unique<RecordingSink>();
        auto t = std::make_unique<ManualTime>();
        sink = s.get();
        time = t.get();
        player = std::make_unique<NotePlayer>(std::move(s), std::move(t));
    }
    // Plays on another thread, so that a foreground string that never returns fails the
    // test instead of hanging it.
    std::future<void> playAsync(std::string_view text) {
        return std::async(std::launch::async, [this, text] { player->play(text); });
    }
    static bool returned(std::future<void>& f, std::chrono::milliseconds within = 0ms) {
        return f.wait_for(within) == std::future_status::ready;
    }

    RecordingSink* sink;
    ManualTime* time;
    std::unique_ptr<NotePlayer> player;
};

TEST_F(PlayerTest, BackgroundStringsReturnAtOnceAndSoundInTurn) {
    auto played = playAsync("MB O4 E40 P40 MB");
    ASSERT_TRUE(returned(played, 5s));
    auto second = playAsync("MB O2 C64");
    ASSERT_TRUE(returned(second, 5s));  // with no time passed at all
    ASSERT_TRUE(time->awaitWaiter(50));
    EXPECT_EQ(sink->seen(), std::vector<std::string>{"1319"});
    time->advanceTo(50);
    ASSERT_TRUE(time->awaitWaiter(100));  // the rest
    time->advanceTo(100);
    ASSERT_TRUE(time->awaitWaiter(131));
    EXPECT_EQ(sink->seen(), (std::vector<std::string>{"1319", "0", "262"}));
    time->advanceTo(131);
    auto flushed = playAsync("MF");
    ASSERT_TRUE(returned(flushed, 5s));
    EXPECT_EQ(sink->seen(), (std::vector<std::string>{"1319", "0", "262", "drain"}));
}

TEST_F(PlayerTest, ForegroundWaitsForEarlierBackgroundNotesAndItsOwn) {
    player->play("MB O4 E40");                // 50 ms
    auto warning = playAsync("MF O4 C50 P60");  // 40 + 33 ms
    ASSERT_TRUE(time->awaitWaiter(50));
    EXPECT_FALSE(returned(warning));
    time->advanceTo(50);
    ASSERT_TRUE(time->awaitWaiter(90));  // its own note sounding
    EXPECT_FALSE(returned(warning));
    time->advanceTo(90);
    ASSERT_TRUE(time->awaitWaiter(123));  // its final rest
    EXPECT_FALSE(returned(warning));
    time->advanceTo(123);
    ASSERT_TRUE(returned(warning, 5s));
    // The device drained before the call returned.
    EXPECT_EQ(sink->seen().back(), "drain");
}

TEST_F(PlayerTest, TunesStruckInQuickSuccessionQueueWholeWithoutGaps) {
    for (int i = 0; i < 3; ++i) player->play(musicStringOf(Tune::keyRejected));
    auto done = playAsync("MF");
    for (std::int64_t end = 31; end <= 15 * 31; end += 31) {
        ASSERT_TRUE(time->awaitWaiter(end));
        time->advanceTo(end);
    }
    ASSERT_TRUE(returned(done, 5s));
    const std::vector<std::string> once = {"262", "1047", "523", "1047", "262"};
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), once.begin(), once.end());
    expected.push_back("drain");  // only once the queue ran dry
    EXPECT_EQ(sink->seen(), expected);
}

TEST_F(PlayerTest, LateWakingDoesNotStretchATune) {
    player->play("MB O4 E40 E40");
    ASSERT_TRUE(time->awaitWaiter(50));
    time->advanceTo(70);                  // the thread wakes 20 ms late...
    ASSERT_TRUE(time->awaitWaiter(100));  // ...and the second note still ends on time
}

TEST_F(PlayerTest, AnUnreadableStringIsDroppedWithoutSoundOrWait) {
    auto bad = playAsync("MF O4 E40 X");
    ASSERT_TRUE(returned(bad, 5s));
    player->play("MB O4 E40");
    ASSERT_TRUE(time->awaitWaiter(50));
    EXPECT_EQ(sink->seen(), std::vector<std::string>{"1319"});
}

TEST_F(PlayerTest, DestroyingDropsTheQueueAndJoinsPromptly) {
    player->play("MB O4 E1 E1 E1 E1");  // 8 s of notes that the clock never plays
    ASSERT_TRUE(time->awaitWaiter(2000));
    auto destroyed = std::async(std::launch::async, [this] { player.reset(); });
    EXPECT_TRUE(returned(destroyed, 5s));
}

}  // namespace
}  // namespace qx0z::test
