// The speaker that plays music strings: a note queue emptied by an audio thread into a
// sink (a sound device, a WAV file, or a test's recorder).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio/music_string.h"
#include "platform/platform.h"

namespace qx0z {

// Where the audio thread puts the notes, one at a time and in order.
class NoteSink {
public:
    virtual ~NoteSink() = default;
    // Sounds one note or rest. A device may return while the note is still sounding from
    // its buffer; it blocks while the buffer is full.
    virtual void play(const Note& note) = 0;
    // The queue has run dry: returns when everything handed over has sounded.
    virtual void drain() {}
};

// Milliseconds on a steady clock, for sinks that do not keep time themselves.
class AudioTime {
public:
    virtual ~AudioTime() = default;
    virtual std::int64_t nowMs() = 0;
    // Returns once nowMs() >= deadlineMs, or at once after cancel().
    virtual void waitUntil(std::int64_t deadlineMs) = 0;
    // Ends every wait, now and later; the speaker is shutting down.
    virtual void cancel() = 0;
};

class SteadyAudioTime : public AudioTime {
public:
    std::int64_t nowMs() override;
    void waitUntil(std::int64_t deadlineMs) override;
    void cancel() override;

private:
    std::mutex mutex_;
    std::condition_variable cancelled_;
    bool cancel_ = false;
};

// Plays music strings from a queue. Background strings return at once; a foreground
// string returns when it and everything queued before it have sounded. Unreadable
// strings are dropped without a sound. With `time`, each note takes its length on that
// clock (for a sink that takes no time, such as a file); without it the sink keeps time.
// Destroying the player drops the notes still queued and joins the audio thread.
class NotePlayer : public Speaker {
public:
    NotePlayer(std::unique_ptr<NoteSink> sink, std::unique_ptr<AudioTime> time);
    ~NotePlayer() override;
    NotePlayer(const NotePlayer&) = delete;
    NotePlayer& operator=(const NotePlayer&) = delete;

    void play(std::string_view musicString) override;

private:
    void run();

    std::unique_ptr<NoteSink> sink_;
    std::unique_ptr<AudioTime> time_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable sounded_;
    std::deque<Note> queue_;
    std::uint64_t notesQueued_ = 0;   // ever, so that a count names a note
    std::uint64_t notesSounded_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

// Accepts every string and plays nothing: no sound device, or --audio=none.
class SilentSpeaker : public Speaker {
public:
    void play(std::string_view) override {}
};

}  // namespace qx0z
