// Notes written into a 16-bit mono WAV file instead of sounding, back to back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/note_player.h"

namespace qx0z {

class WavSink : public NoteSink {
public:
    static constexpr unsigned defaultRate = 48000;  // every whole ms is a whole number of samples

    // Creates (or replaces) the file; none when it cannot be written.
    static std::unique_ptr<WavSink> create(const std::string& path, unsigned rate = defaultRate);
    ~WavSink() override;
    WavSink(const WavSink&) = delete;
    WavSink& operator=(const WavSink&) = delete;

    // Appends the note's samples and brings the header's sizes up to date, so that the
    // file is complete after every note however the program ends.
    void play(const Note& note) override;

    unsigned rate() const { return rate_; }

private:
    WavSink(std::FILE* file, unsigned rate) : file_(file), rate_(rate) {}
    void writeHeader();

    std::FILE* file_;
    unsigned rate_;
    std::uint32_t dataBytes_ = 0;
    std::vector<std::int16_t> samples_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace qx0z
