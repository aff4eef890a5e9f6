// Reading back a WAV file the speaker wrote, and hearing the notes in samples: runs of
// square wave with their pitch from the zero crossings, and the silence after each.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qx0z::test {

struct WavFile {
    unsigned rate = 0;
    std::vector<std::int16_t> samples;
};

// The file when its header is a complete, consistent 16-bit mono PCM header whose sizes
// match the file's length; otherwise none, with the reason in `why`.
std::optional<WavFile> readWav(const std::string& path, std::string* why = nullptr);

struct HeardNote {
    int frequency = 0;  // Hz, rounded; 0 for silence before the first note
    std::size_t soundSamples = 0;
    std::size_t silentSamples = 0;
    int soundMs(unsigned rate) const { return int((soundSamples * 1000 + rate / 2) / rate); }
    int silentMs(unsigned rate) const { return int((silentSamples * 1000 + rate / 2) / rate); }
};

// Each run of non-zero samples is a note; the zeros after it are its silent part (and
// any rests after it).
std::vector<HeardNote> hearNotes(const std::vector<std::int16_t>& samples, unsigned rate);

}  // namespace qx0z::test
