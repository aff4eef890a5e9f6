// Rendering notes into samples.
#include "platform/audio/square_wave.h"

namespace qx0z {

std::size_t samplesIn(int ms, unsigned rate) {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(ms) * rate + 500) / 1000);
}

void renderNote(const Note& note, unsigned rate, std::vector<std::int16_t>& out) {
    const std::size_t sounding = note.frequency > 0 ? samplesIn(note.soundMs, rate) : 0;
    const std::size_t total = samplesIn(note.soundMs + note.silentMs, rate);
    out.reserve(out.size() + total);
    // Sample i lies in half period floor(2 f i / rate): high in even ones, low in odd ones.
    const std::uint64_t twiceF = 2 * static_cast<std::uint64_t>(note.frequency);
    for (std::size_t i = 0; i < sounding; ++i) {
        out.push_back((twiceF * i / rate) % 2 == 0 ? squareWaveAmplitude : -squareWaveAmplitude);
    }
    out.resize(out.size() + (total - sounding), 0);
}

}  // namespace qx0z
