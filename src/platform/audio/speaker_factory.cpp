// The speaker the command line asks for: the sound device, a WAV file, or silence.
#include <cstdio>

#include "platform/audio/alsa_sink.h"
#include "platform/audio/note_player.h"
#include "platform/audio/wav_sink.h"
#include "platform/devices.h"

namespace qx0z {

std::unique_ptr<Speaker> makeSpeaker(const PlatformOptions& options) {
    if (options.audio == "none") return std::make_unique<SilentSpeaker>();
    if (options.audio.rfind("wav:", 0) == 0) {
        const std::string path = options.audio.substr(4);
        auto sink = WavSink::create(path);
        if (!sink) {
            // Said before the screen is taken over; the program then runs silently.
            std::fprintf(stderr, "qx0z: cannot write the sound to '%s'; playing none\n", path.c_str());
            return std::make_unique<SilentSpeaker>();
        }
        // A file takes no time to write, so the notes keep time on the clock: the
        // program waits for a foreground tune as long as it would with a speaker.
        return std::make_unique<NotePlayer>(std::move(sink), std::make_unique<SteadyAudioTime>());
    }
    // No sound device is no error: the program runs silently and says nothing.
    auto sink = AlsaSink::open("default");
    if (!sink) return std::make_unique<SilentSpeaker>();
    return std::make_unique<NotePlayer>(std::move(sink), nullptr);
}

}  // namespace qx0z
