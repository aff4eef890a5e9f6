// The sound path without speakers: samples of rendered notes, the WAV file the speaker
// writes (also from the running menus and through exit()), and ALSA's "null" device.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <unistd.h>

#include "app/app.h"
#include "harness.h"
#include "platform/audio/alsa_sink.h"
#include "platform/audio/music_string.h"
#include "platform/audio/square_wave.h"
#include "platform/devices.h"
#include "platform/headless/headless.h"
#include "ui/system.h"
#include "ui/tunes.h"
#include "wav_notes.h"

namespace qx0z::test {
namespace {

namespace fs = std::filesystem;

const std::vector<int> keyRejectedHz = {262, 1047, 523, 1047, 262};

std::vector<Note> notesOf(std::string_view text) { return parseMusicString(text).value().notes; }

// A file name in a fresh folder, removed with it.
struct TempDir {
    TempDir() {
        path = fs::temp_directory_path() /
               ("qx0z-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string file(const char* name) const { return (path / name).string(); }
    fs::path path;
    static inline int counter = 0;
};

PlatformOptions wavOption(const std::string& file) {
    PlatformOptions o;
    o.audio = "wav:" + file;
    return o;
}

// The five notes of tuneKeyRejected, 31 ms each (27 sounding), read back from a file.
void expectKeyRejectedIn(const std::string& file) {
    std::string why;
    auto wav = readWav(file, &why);
    ASSERT_TRUE(wav) << why;
    const auto heard = hearNotes(wav->samples, wav->rate);
    ASSERT_EQ(heard.size(), keyRejectedHz.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(heard[i].frequency, keyRejectedHz[i]);
        EXPECT_EQ(heard[i].soundMs(wav->rate), 27);
        EXPECT_EQ(heard[i].soundMs(wav->rate) + heard[i].silentMs(wav->rate), 31);
    }
}

TEST(SquareWave, EachNoteHasItsSampleCountAndPitch) {
    for (unsigned rate : {44100u, 48000u}) {
        for (std::string_view text : {musicStringOf(Tune::keyRejected), musicStringOf(Tune::keyAccepted),
                                      musicStringOf(Tune::success), farewellThree}) {
            SCOPED_TRACE(std::to_string(rate) + " " + std::string(text));
            std::vector<std::int16_t> samples;
            std::vector<HeardNote> expected;
            for (const Note& n : notesOf(text)) {
                const std::size_t before = samples.size();
                renderNote(n, rate, samples);
                EXPECT_EQ(samples.size() - before, samplesIn(n.soundMs + n.silentMs, rate));
                if (n.frequency == 0) {
                    expected.back().silentSamples += samplesIn(n.silentMs, rate);
                } else {
                    expected.push_back({n.frequency, samplesIn(n.soundMs, rate),
                                        samplesIn(n.soundMs + n.silentMs, rate) - samplesIn(n.soundMs, rate)});
                }
            }
            const auto heard = hearNotes(samples, rate);
            ASSERT_EQ(heard.size(), expected.size());
            for (std::size_t i = 0; i < heard.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_NEAR(heard[i].frequency, expected[i].frequency, 1);
                EXPECT_EQ(heard[i].soundSamples, expected[i].soundSamples);
                EXPECT_EQ(heard[i].silentSamples, expected[i].silentSamples);
            }
        }
    }
}

TEST(WavSpeaker, WritesTheNotesBackToBackWithAValidHeaderWhileRunning) {
    TempDir dir;
    const std::string file = dir.file("tune.wav");
    auto speaker = makeSpeaker(wavOption(file));
    speaker->play(musicStringOf(Tune::keyRejected));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // idle time: not written
    speaker->play(musicStringOf(Tune::keyRejected));
    speaker->play("MF");  // returns once everything before it has sounded
    auto wav = readWav(file);
    ASSERT_TRUE(wav);
    const auto heard = hearNotes(wav->samples, wav->rate);
    ASSERT_EQ(heard.size(), 10u);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(heard[i].frequency, keyRejectedHz[i % 5]);
        EXPECT_EQ(heard[i].soundMs(wav->rate), 27);
        EXPECT_EQ(heard[i].silentMs(wav->rate), 4);
    }
}

TEST(WavSpeaker, AForegroundStringHasSoundedWhenPlayReturns) {
    TempDir dir;
    const std::string file = dir.file("farewell.wav");
    auto speaker = makeSpeaker(wavOption(file));
    const auto started = std::chrono::steady_clock::now();
    speaker->play(farewellSeven);
    const auto took = std::chrono::steady_clock::now() - started;
    // It keeps the time a speaker would: 1022 ms of notes and rests.
    EXPECT_GE(took, std::chrono::milliseconds(1000));
    auto wav = readWav(file);
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->samples.size(), samplesIn(1022, wav->rate));
}

TEST(WavSpeaker, TheHeaderIsCompleteWhenTheProgramEndsThroughExit) {
    TempDir dir;
    const std::string file = dir.file("exit.wav");
    EXPECT_EXIT(
        {
            auto speaker = makeSpeaker(wavOption(file));
            speaker->play("MF O2 C64>>C64<C64>C64<<C64");
            std::exit(0);  // the speaker is never destroyed
        },
        ::testing::ExitedWithCode(0), "");
    expectKeyRejectedIn(file);
}

TEST(WavSpeaker, AFileThatCannotBeWrittenGivesASilentSpeaker) {
    TempDir dir;
    auto speaker = makeSpeaker(wavOption(dir.file("no-such-folder/tune.wav")));
    speaker->play(farewellSeven);  // at once: nothing sounds
    EXPECT_FALSE(fs::exists(dir.file("no-such-folder")));
}

TEST(Speaker, NoneIsSilentAndNeverWaits) {
    PlatformOptions none;
    none.audio = "none";
    auto speaker = makeSpeaker(none);
    const auto started = std::chrono::steady_clock::now();
    speaker->play(farewellThree);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
}

TEST(AlsaSink, PlaysIntoTheNullDeviceWithoutError) {
    auto sink = AlsaSink::open("null");
    if (!sink) GTEST_SKIP() << "ALSA cannot open even its \"null\" device here";
    EXPECT_TRUE(sink->rate() == 48000 || sink->rate() == 44100) << sink->rate();
    // A key's tune must be heard at once: the device buffers a few tens of ms at most.
    EXPECT_LE(sink->bufferFrames() * 1000 / sink->rate(), 100u);
    AlsaSink* device = sink.get();
    NotePlayer player(std::move(sink), nullptr);
    player.play(musicStringOf(Tune::keyRejected));
    player.play(musicStringOf(Tune::keyAccepted));
    player.play("MF O4 E40 P64");  // waits until the device has drained
    EXPECT_TRUE(device->healthy());
    player.play("MF O4 E40");  // and plays again after the drain
    EXPECT_TRUE(device->healthy());
}

TEST(AlsaSink, AMissingDeviceGivesNoneAndSaysNothing) {
    ::testing::internal::CaptureStderr();
    auto sink = AlsaSink::open("qx0z_no_such_device");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(sink, nullptr);
    EXPECT_EQ(said, "");
}

// The program's own menus on the headless keyboard and clock, with the speaker that
// --audio=wav:FILE makes: an unknown key on the main menu leaves tuneKeyRejected in the
// file.
TEST(WavSpeaker, AnUnknownKeyOnTheMainMenuWritesTuneKeyRejected) {
    TempDir dir;
    const std::string file = dir.file("menu.wav");
    auto speaker = makeSpeaker(wavOption(file));
    FakeClock clock;
    HeadlessKeyboard keyboard(clock);
    NullDisplay display;
    NoDisk disk;
    RecordingPrinter printer;
    Platform platform(display, keyboard, clock, *speaker, disk, printer, defaultTextStorage);
    System sys(platform);
    std::thread program([&] {
        try {
            runProgram(sys, Next::mainMenu);
        } catch (const ScriptEnd&) {
        }
        keyboard.programEnded();
    });
    const bool onMenu = keyboard.settle();
    keyboard.type("q");
    const bool tookKey = keyboard.settle();
    keyboard.stop();
    program.join();
    ASSERT_TRUE(onMenu && tookKey) << "the main menu did not come back to a key wait";
    speaker->play("MF");
    expectKeyRejectedIn(file);
}

}  // namespace
}  // namespace qx0z::test
