// Reading WAV files back and finding the notes in them.
#include "wav_notes.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace qx0z::test {

namespace {

std::uint32_t le(const std::string& bytes, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return v;
}

}  // namespace

std::optional<WavFile> readWav(const std::string& path, std::string* why) {
    auto fail = [&](const char* reason) -> std::optional<WavFile> {
        if (why) *why = reason;
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open the file");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 44) return fail("shorter than a header");
    if (bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return fail("not RIFF WAVE");
    if (le(bytes, 4, 4) != bytes.size() - 8) return fail("RIFF size does not match the file");
    if (bytes.compare(12, 4, "fmt ") != 0 || le(bytes, 16, 4) != 16) return fail("no 16-byte fmt chunk");
    if (le(bytes, 20, 2) != 1 || le(bytes, 22, 2) != 1 || le(bytes, 34, 2) != 16) return fail("not 16-bit mono PCM");
    const std::uint32_t rate = le(bytes, 24, 4);
    if (rate == 0 || le(bytes, 28, 4) != rate * 2 || le(bytes, 32, 2) != 2) return fail("inconsistent rates");
    if (bytes.compare(36, 4, "data") != 0 || le(bytes, 40, 4) != bytes.size() - 44) return fail("data size does not match");
    WavFile wav;
    wav.rate = rate;
    wav.samples.resize((bytes.size() - 44) / 2);
    for (std::size_t i = 0; i < wav.samples.size(); ++i)
        wav.samples[i] = static_cast<std::int16_t>(le(bytes, 44 + 2 * i, 2));
    return wav;
}

std::vector<HeardNote> hearNotes(const std::vector<std::int16_t>& samples, unsigned rate) {
    std::vector<HeardNote> notes;
    std::size_t i = 0;
    if (i < samples.size() && samples[i] == 0) notes.push_back({});
    while (i < samples.size()) {
        if (samples[i] == 0) {
            ++notes.back().silentSamples;
            ++i;
            continue;
        }
        // A run of square wave: the pitch from the first to the last sign change, which
        // are whole half periods apart.
        const std::size_t start = i;
        std::size_t first = 0, last = 0, changes = 0;
        for (; i < samples.size() && samples[i] != 0; ++i) {
            if (i > start && (samples[i] > 0) != (samples[i - 1] > 0)) {
                if (changes++ == 0) first = i;
                last = i;
            }
        }
        HeardNote note;
        note.soundSamples = i - start;
        if (changes >= 2) {
            note.frequency = int(std::lround(double(changes - 1) * rate / (2.0 * double(last - first))));
        }
        notes.push_back(note);
    }
    return notes;
}

}  // namespace qx0z::test
