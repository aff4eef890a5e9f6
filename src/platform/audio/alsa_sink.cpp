// Playing notes through ALSA.
#include "platform/audio/alsa_sink.h"

#include <alsa/asoundlib.h>

#include <cerrno>

#include "platform/audio/square_wave.h"

namespace qx0z {

namespace {

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Sets 16-bit mono at `rate` (resampled by ALSA if the card needs it), then lets the
// stream start as soon as one period is written instead of when the buffer is full.
bool configure(snd_pcm_t* pcm, unsigned rate, snd_pcm_uframes_t& bufferSize) {
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, rate, 1,
                           AlsaSink::latencyUs) < 0) {
        return false;
    }
    snd_pcm_uframes_t periodSize = 0;
    if (snd_pcm_get_params(pcm, &bufferSize, &periodSize) < 0) return false;
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    if (snd_pcm_sw_params_current(pcm, sw) < 0) return false;
    snd_pcm_sw_params_set_start_threshold(pcm, sw, periodSize > 0 ? periodSize : 1);
    return snd_pcm_sw_params(pcm, sw) >= 0;
}

unsigned actualRate(snd_pcm_t* pcm, unsigned asked) {
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    unsigned rate = 0;
    int dir = 0;
    if (snd_pcm_hw_params_current(pcm, hw) < 0 || snd_pcm_hw_params_get_rate(hw, &rate, &dir) < 0 || rate == 0) {
        return asked;
    }
    return rate;
}

}  // namespace

std::unique_ptr<AlsaSink> AlsaSink::open(const std::string& device) {
    snd_lib_error_set_handler(ignoreAlsaMessage);
    snd_pcm_t* pcm = nullptr;
    // Non-blocking open: a device held by another program must not hang the start-up.
    if (snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
    for (unsigned rate : {48000u, 44100u}) {
        snd_pcm_uframes_t bufferSize = 0;
        if (configure(pcm, rate, bufferSize) && snd_pcm_nonblock(pcm, 0) >= 0) {
            return std::unique_ptr<AlsaSink>(new AlsaSink(pcm, actualRate(pcm, rate), bufferSize));
        }
    }
    snd_pcm_close(pcm);
    return nullptr;
}

AlsaSink::~AlsaSink() {
    if (pcm_) {
        snd_pcm_drop(pcm_);
        snd_pcm_close(pcm_);
    }
}

void AlsaSink::fail() {
    snd_pcm_drop(pcm_);
    snd_pcm_close(pcm_);
    pcm_ = nullptr;
}

void AlsaSink::play(const Note& note) {
    if (!pcm_) return;
    samples_.clear();
    renderNote(note, rate_, samples_);
    const std::int16_t* next = samples_.data();
    snd_pcm_uframes_t left = samples_.size();
    while (left > 0) {
        snd_pcm_sframes_t written = snd_pcm_writei(pcm_, next, left);
        if (written == -EAGAIN) {
            snd_pcm_wait(pcm_, 100);
            continue;
        }
        if (written < 0) {
            // An underrun (the queue was idle) or a suspend: ready the stream and go on.
            if (snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0) {
                fail();
                return;
            }
            continue;
        }
        next += written;
        left -= static_cast<snd_pcm_uframes_t>(written);
    }
}

void AlsaSink::drain() {
    if (!pcm_) return;
    snd_pcm_drain(pcm_);
    if (snd_pcm_prepare(pcm_) < 0) fail();
}

}  // namespace qx0z
