// Writing notes into a WAV file.
#include "platform/audio/wav_sink.h"

#include <array>

#include "platform/audio/square_wave.h"

namespace qx0z {

namespace {

constexpr std::uint32_t headerBytes = 44;

void putLe(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::unique_ptr<WavSink> WavSink::create(const std::string& path, unsigned rate) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return nullptr;
    std::unique_ptr<WavSink> sink(new WavSink(file, rate));
    sink->writeHeader();
    if (std::ferror(file)) return nullptr;
    return sink;
}

WavSink::~WavSink() { std::fclose(file_); }

// The canonical 44-byte header of PCM, 1 channel, 16 bits; the two sizes follow dataBytes_.
void WavSink::writeHeader() {
    std::array<std::uint8_t, headerBytes> h{};
    auto text = [&](std::size_t at, const char (&s)[5]) {
        for (std::size_t i = 0; i < 4; ++i) h[at + i] = static_cast<std::uint8_t>(s[i]);
    };
    text(0, "RIFF");
    putLe(&h[4], headerBytes - 8 + dataBytes_, 4);
    text(8, "WAVE");
    text(12, "fmt ");
    putLe(&h[16], 16, 4);        // size of the format chunk
    putLe(&h[20], 1, 2);         // PCM
    putLe(&h[22], 1, 2);         // mono
    putLe(&h[24], rate_, 4);
    putLe(&h[28], rate_ * 2, 4);  // bytes per second
    putLe(&h[32], 2, 2);          // bytes per frame
    putLe(&h[34], 16, 2);         // bits per sample
    text(36, "data");
    putLe(&h[40], dataBytes_, 4);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h.data(), 1, h.size(), file_);
    std::fseek(file_, 0, SEEK_END);
    std::fflush(file_);
}

void WavSink::play(const Note& note) {
    samples_.clear();
    renderNote(note, rate_, samples_);
    bytes_.resize(samples_.size() * 2);
    for (std::size_t i = 0; i < samples_.size(); ++i) putLe(&bytes_[2 * i], static_cast<std::uint16_t>(samples_[i]), 2);
    dataBytes_ += static_cast<std::uint32_t>(std::fwrite(bytes_.data(), 1, bytes_.size(), file_));
    writeHeader();
}

}  // namespace qx0z
