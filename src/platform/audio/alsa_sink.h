// Notes as a square wave on an ALSA playback device, opened once and kept.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/note_player.h"

typedef struct _snd_pcm snd_pcm_t;

namespace qx0z {

class AlsaSink : public NoteSink {
public:
    // Opens `device` ("default": the machine's default output) for 16-bit mono at a rate
    // it accepts; none when it cannot be opened. ALSA's own messages are silenced, since
    // the program owns the terminal.
    static std::unique_ptr<AlsaSink> open(const std::string& device = "default");
    ~AlsaSink() override;
    AlsaSink(const AlsaSink&) = delete;
    AlsaSink& operator=(const AlsaSink&) = delete;

    // Writes the note's samples; blocks only while the device's small buffer is full.
    void play(const Note& note) override;
    // Waits until the buffer has played out, then readies the device for the next tune.
    void drain() override;

    unsigned rate() const { return rate_; }
    // Frames the device buffers: what a note can lag behind play().
    unsigned long bufferFrames() const { return bufferFrames_; }
    // False once the device failed in a way it could not recover from; it then stays
    // silent.
    bool healthy() const { return pcm_ != nullptr; }

    // Buffer length asked of the device: short, so that a key's tune is heard at once.
    static constexpr unsigned latencyUs = 40000;

private:
    AlsaSink(snd_pcm_t* pcm, unsigned rate, unsigned long bufferFrames)
        : pcm_(pcm), rate_(rate), bufferFrames_(bufferFrames) {}
    void fail();

    snd_pcm_t* pcm_;
    unsigned rate_;
    unsigned long bufferFrames_;
    std::vector<std::int16_t> samples_;
};

}  // namespace qx0z
