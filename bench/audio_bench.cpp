// The cost a tune puts on a keystroke: reading a music string, queueing a background
// string, and rendering a tune's samples on the audio thread.
#include <benchmark/benchmark.h>

#include "platform/audio/music_string.h"
#include "platform/audio/note_player.h"
#include "platform/audio/square_wave.h"
#include "ui/tunes.h"

namespace qx0z {
namespace {

void BM_ParseTuneDupe(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(parseMusicString(musicStringOf(Tune::dupe)));
}
BENCHMARK(BM_ParseTuneDupe);

// A sink that takes no time, so that the figure is the queue's own cost per string.
class NoSink : public NoteSink {
public:
    void play(const Note&) override {}
};

void BM_QueueBackgroundTune(benchmark::State& state) {
    NotePlayer player(std::make_unique<NoSink>(), nullptr);
    for (auto _ : state) player.play(musicStringOf(Tune::keyRejected));
    player.play("MF");
}
BENCHMARK(BM_QueueBackgroundTune);

void BM_RenderTuneWarning48k(benchmark::State& state) {
    const auto notes = parseMusicString(musicStringOf(Tune::warning))->notes;
    std::vector<std::int16_t> samples;
    for (auto _ : state) {
        samples.clear();
        for (const Note& n : notes) renderNote(n, 48000, samples);
        benchmark::DoNotOptimize(samples.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(samples.size()));
}
BENCHMARK(BM_RenderTuneWarning48k);

}  // namespace
}  // namespace qx0z
