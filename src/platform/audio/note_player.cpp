// The note queue and its audio thread.
#include "platform/audio/note_player.h"

#include <chrono>

#include "platform/signal_free_thread.h"

namespace qx0z {

// Callers parse a music string and append its notes to a shared queue; one audio thread takes them
// out singly, hands them to the sink and, if given a clock, waits out their length. Running counts
// of queued and sounded notes tell a foreground caller when its own last note is done. One mutex
// guards queue, counts and stop flag, and is free while the sink plays.
std::int64_t SteadyAudioTime::nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyAudioTime::waitUntil(std::int64_t deadlineMs) {
    const std::chrono::steady_clock::time_point deadline{std::chrono::milliseconds(deadlineMs)};
    std::unique_lock lock(mutex_);
    cancelled_.wait_until(lock, deadline, [this] { return cancel_; });
}

void SteadyAudioTime::cancel() {
    {
        std::lock_guard lock(mutex_);
        cancel_ = true;
    }
    cancelled_.notify_all();
}

NotePlayer::NotePlayer(std::unique_ptr<NoteSink> sink, std::unique_ptr<AudioTime> time)
    : sink_(std::move(sink)), time_(std::move(time)) {
    thread_ = signalFreeThread([this] { run(); });
}

NotePlayer::~NotePlayer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    queued_.notify_all();
    sounded_.notify_all();
    // Cuts short the note being waited out, so that the join need not last its full length.
    if (time_) time_->cancel();
    thread_.join();
}

void NotePlayer::play(std::string_view musicString) {
    const auto parsed = parseMusicString(musicString);
    if (!parsed) return;
    std::unique_lock lock(mutex_);
    if (stopping_) return;
    queue_.insert(queue_.end(), parsed->notes.begin(), parsed->notes.end());
    notesQueued_ += parsed->notes.size();
    // With 5 notes queued ever and 3 more here, the caller waits for count 8.
    const std::uint64_t last = notesQueued_;
    queued_.notify_one();
    if (parsed->mode == PlayMode::foreground) {
        sounded_.wait(lock, [&] { return notesSounded_ >= last || stopping_; });
    }
}

void NotePlayer::run() {
    // Notes that follow one another are timed from where the last one ended, so that
    // waking late does not stretch a tune; after the queue was idle, from now.
    std::int64_t nextStart = 0;
    bool afterIdle = true;
    for (;;) {
        Note note;
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            note = queue_.front();
            queue_.pop_front();
        }
        sink_->play(note);
        if (time_) {
            // A note started at 1000 for 500 ms ends at 1500; waking at 1503 still times the next
            // from 1500.
            const std::int64_t start = afterIdle ? time_->nowMs() : nextStart;
            nextStart = start + note.soundMs + note.silentMs;
            time_->waitUntil(nextStart);
        }
        bool ranDry;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            ranDry = queue_.empty();
        }
        // Drained before the note is counted: a foreground caller whose string ended the queue
        // must not return while the sink's buffer still sounds.
        if (ranDry) sink_->drain();
        afterIdle = ranDry;
        {
            std::lock_guard lock(mutex_);
            ++notesSounded_;
        }
        sounded_.notify_all();
    }
}

}  // namespace qx0z
