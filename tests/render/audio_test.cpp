// Sound without a device: clips by name, and sources whose state follows the engine's clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace qb;
namespace fs = std::filesystem;

namespace {

// A mono 16-bit PCM WAV of the given length.
void WriteWav(const std::string& path, double seconds, int rate = 22050) {
    // One mono frame takes two bytes: 0.5 s at 22050 gives 11025 frames and 22050 bytes of data.
    uint32_t frames = uint32_t(seconds * rate), data = frames * 2;
    // Both helpers write the host's own byte order, which is the order WAV expects on a
    // little-endian machine.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data chunk's header, then the samples.
    u32(o, 36 + data);
    o.write("WAVEfmt ", 8);
    // The format body is 16 bytes long: PCM, one channel, the sample rate, bytes per second, bytes
    // per frame and bits per sample.
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, uint32_t(rate));
    u32(o, uint32_t(rate * 2));
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, data);
    std::vector<char> zeros(data, 0);
    o.write(zeros.data(), std::streamsize(zeros.size()));
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Own folder per test: ctest runs tests side by side.
        dir = fs::path(::testing::TempDir()) / ("qb_audio_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An output stream does not create folders, so this one must exist before the clips are
        // written.
        fs::create_directories(dir / "Sounds");
        WriteWav((dir / "Sounds/click.wav").string(), 0.5);
        WriteWav((dir / "Sounds/bgm.wav").string(), 2.0);
        assets = std::make_unique<Assets>(dir.string(), "");
        // The false asks for no sound device; the system is then silent and playback is only kept
        // in time.
        audio = std::make_unique<AudioSystem>(assets.get(), false);
        services.clock = &clock;
        services.random = &random;
        services.assets = assets.get();
        engine = std::make_unique<Engine>(services);
        engine->SetAudio(audio.get());
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        listener = Log::AddListener([this](LogLevel, const std::string& s) { logs.push_back(s); });
    }
    void TearDown() override {
        // The listener holds a pointer to this fixture, so it is removed before the fixture goes
        // away.
        Log::RemoveListener(listener);
        // Taken down in reverse order of use: the engine points to the audio system, which in turn
        // points to the assets.
        engine.reset();
        audio.reset();
        fs::remove_all(dir);
    }
    void Wait(double seconds) {
        // Time moves only through frames, so nothing really waits. Adding 0.5 rounds to the
        // nearest frame, so a product a hair under 18 for 0.3 s still gives 18 frames.
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) engine->Frame(1.0 / 60);
    }

    fs::path dir;
    ManualClock clock{0};
    Random random{1};
    EngineServices services;
    std::unique_ptr<Assets> assets;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<Engine> engine;
    AudioSource* source = nullptr;
    std::vector<std::string> logs;
    int listener = 0;
};

}  // namespace

TEST_F(AudioTest, ClipsLoadByNameWithTheirLength) {
    EXPECT_TRUE(audio->silent());
    auto click = audio->GetClip("click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->name(), "click");
    EXPECT_NEAR(click->length(), 0.5, 1e-3);
    EXPECT_EQ(audio->GetClip("Sounds/click")->name(), "click");
    EXPECT_EQ(audio->GetClip("click"), click) << "cached";
    EXPECT_FALSE(audio->GetClip("nope"));
    // Asked a second time on purpose: the single warning counted below shows that the miss is
    // remembered.
    EXPECT_FALSE(audio->GetClip("nope"));
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(), [](auto& s) { return s.find("nope") != std::string::npos; }), 1)
        << "one warning for a missing clip";
    EXPECT_FALSE(audio->GetClip("../escape")) << "names cannot leave the data folder";
    EXPECT_EQ(AudioSystem::LoadClip("click"), click) << "through the engine's own system";
    // With the system detached, LoadClip has to make a clip by itself, so only its length is
    // compared and not its identity with the cached one.
    engine->SetAudio(nullptr);
    auto loose = AudioSystem::LoadClip("click");
    ASSERT_TRUE(loose);
    EXPECT_NEAR(loose->length(), 0.5, 1e-3) << "no system installed: still a clip that keeps time";
}

TEST_F(AudioTest, AClipPlaysForItsLengthAndALoopUntilStopped) {
    source->clip = audio->GetClip("click");
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Wait(0.3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.3, 0.02);
    Wait(0.3);
    EXPECT_FALSE(source->isPlaying()) << "done after its 0.5 s";

    source->clip = audio->GetClip("bgm");
    source->loop = true;
    source->Play();
    // Two full rounds of the 2 s clip take 4 s, which leaves the position at 1 s.
    Wait(5);
    EXPECT_TRUE(source->isPlaying()) << "a loop keeps going";
    EXPECT_NEAR(source->time(), 1.0, 0.02) << "5 s into a 2 s loop";
    source->Play();
    EXPECT_NEAR(source->time(), 0.0, 1e-6) << "Play starts again from the beginning";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
    // Each Play adds an entry, even when it restarts a clip that is running; the rounds of a loop
    // add none.
    std::vector<std::string> want{"click", "bgm", "bgm"};
    EXPECT_EQ(source->playedClips(), want);
}

TEST_F(AudioTest, OneShotsOverlapAndPauseHoldsTime) {
    auto click = audio->GetClip("click");
    source->PlayOneShot(click);
    // The first shot runs from 0 to 0.5 s and the second from 0.25 to 0.75 s. The checks at 0.6
    // and 0.8 s fall before and after the end of the second.
    Wait(0.25);
    source->PlayOneShot(click);
    Wait(0.35);
    EXPECT_TRUE(source->isPlaying()) << "the second shot still sounds after the first ended";
    Wait(0.2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->playCount(), 2u);

    source->clip = audio->GetClip("bgm");
    source->Play();
    Wait(0.5);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Longer than the whole 2 s clip, so a clock that ran on during the pause could not give the
    // 0.5 expected next.
    Wait(3);
    EXPECT_NEAR(source->time(), 0.5, 0.02) << "paused time stands still";
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Wait(1);
    EXPECT_NEAR(source->time(), 1.5, 0.02);
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying()) << "a disabled source stops";
}

// The shipped clips are Ogg Vorbis made by oggenc: their length comes from the pages without a
// device, and with one (SDL's dummy driver) SDL2_mixer decodes them to the same length.
TEST_F(AudioTest, OggVorbisClipsKeepTheirLengthWithAndWithoutADevice) {
    // Written outside Sounds, since it is only the encoder's input and not a clip to load.
    WriteWav((dir / "long.wav").string(), 1.25, 44100);
    ASSERT_EQ(
        std::system(
            ("oggenc -Q -q 5 -o " + (dir / "Sounds/tune.ogg").string() + " " + (dir / "long.wav").string()).c_str()),
        0);
    auto tune = audio->GetClip("tune");
    ASSERT_TRUE(tune);
    EXPECT_NEAR(tune->length(), 1.25, 1e-3);

    // The last argument 0 keeps a driver already chosen in the environment. It has to be set
    // before the next line opens the device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioSystem device(assets.get(), true);
    if (device.silent()) GTEST_SKIP() << "no dummy audio device";
    auto played = device.GetClip("tune");
    ASSERT_TRUE(played) << "SDL2_mixer cannot decode Ogg Vorbis";
    EXPECT_NEAR(played->length(), 1.25, 0.01);

    // Cut or foreign bytes are not an Ogg Vorbis length.
    auto bytes = Assets::ReadFile((dir / "Sounds/tune.ogg").string());
    ASSERT_TRUE(bytes);
    // Sixteen bytes without an Ogg page mark; a negative result is how the function reports that
    // it found no length.
    const std::vector<uint8_t> wav(16, 'R');
    EXPECT_LT(OggVorbisSeconds(wav.data(), wav.size()), 0);
    // An Ogg page header with one segment takes 28 bytes, so 40 bytes hold only 12 of the 30 in
    // the identification header.
    EXPECT_LT(OggVorbisSeconds(bytes->data(), 40), 0) << "the identification header cut off";
    EXPECT_GT(OggVorbisSeconds(bytes->data(), bytes->size()), 1.2);
}
