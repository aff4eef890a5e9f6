// Notes as 16-bit mono samples: a square wave while the note sounds, then silence.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/music_string.h"

namespace qx0z {

// Loud enough to hear clearly, well below full scale: a square wave is harsh.
inline constexpr std::int16_t squareWaveAmplitude = 6000;

// Samples in `ms` milliseconds at `rate`, rounded to the nearest sample.
std::size_t samplesIn(int ms, unsigned rate);

// Appends the note's samples: samplesIn(soundMs) of square wave at its frequency,
// starting high, then zeros up to samplesIn(soundMs + silentMs) in all.
void renderNote(const Note& note, unsigned rate, std::vector<std::int16_t>& out);

}  // namespace qx0z
