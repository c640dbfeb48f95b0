#include "platform/audio/Audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/MusicSource.h"
#include "platform/base/FrameTime.h"
#include "platform/base/LogCapture.h"
#include "platform/base/Resources.h"

namespace fog {
namespace {

// Fixture root: sounds/beep.wav (0.5 s), sounds/broken.wav (not audio), data/sound/theme.wav
// (2 s). Runs on the dummy audio driver; every state follows the manual frame clock.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        FrameTime::Reset();
        ASSERT_TRUE(Resources::Mount(FOGTALK_SOURCE_DIR "/tests/platform/audio/res"));
        Audio::Init();
    }
    void TearDown() override {
        Audio::Shutdown();
        Resources::Unmount();
        FrameTime::Reset();
    }
    void Frames(int count, double seconds = 0.1) {
        for (int i = 0; i < count; ++i) {
            FrameTime::Advance(seconds);
            Audio::Tick();
        }
    }
};

TEST_F(AudioTest, NamedSoundsPlayInCategoriesForTheirLength) {
    EXPECT_EQ(Audio::CategoryVolume("SoundEffect"), 100);
    Audio::SetCategoryVolume("SoundEffect", 90);
    EXPECT_EQ(Audio::CategoryVolume("SoundEffect"), 90);
    Audio::SetCategoryVolume("SoundEffect", 150);
    EXPECT_EQ(Audio::CategoryVolume("SoundEffect"), 100);
    Audio::SetCategoryVolume("SoundEffect", -5);
    EXPECT_EQ(Audio::CategoryVolume("SoundEffect"), 0);
    EXPECT_EQ(Audio::CategoryVolume("Voice"), 100);

    // A muted category still plays (silently), so sounds and their timing stay the same.
    Audio::SoundId a = Audio::PlaySound("beep");
    Audio::SoundId b = Audio::PlaySound("beep", "Other", 0.5f);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, a);
    Frames(4);
    EXPECT_TRUE(Audio::IsSoundPlaying(a));
    Audio::StopSound(b);
    EXPECT_FALSE(Audio::IsSoundPlaying(b));
    Frames(2);
    EXPECT_FALSE(Audio::IsSoundPlaying(a));
}

TEST_F(AudioTest, MissingOrBrokenFilesGiveOneClearErrorAndNoSound) {
    LogCapture log;
    EXPECT_EQ(Audio::PlaySound("FindItemEffect"), 0u);
    EXPECT_EQ(Audio::PlaySound("FindItemEffect"), 0u);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"SYSTEM: Sound sounds/FindItemEffect not found"});
    log.Clear();
    EXPECT_EQ(Audio::PlaySound("broken"), 0u);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message.rfind("Sound sounds/broken.wav cannot be decoded", 0), 0u);

    MusicSource source;
    log.Clear();
    EXPECT_FALSE(source.Load("data/sound/none"));
    EXPECT_TRUE(log.Contains("SYSTEM: Sound data/sound/none not found"));
    EXPECT_FALSE(source.HasClip());
    EXPECT_EQ(source.ClipLength(), 0.0f);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(source.Load("../outside"));
}

TEST_F(AudioTest, MusicSourcePlaysOnceOrLoopsByTheFrameClock) {
    MusicSource source;
    ASSERT_TRUE(source.Load("data/sound/theme"));
    EXPECT_EQ(source.ClipPath(), "data/sound/theme.wav");
    EXPECT_NEAR(source.ClipLength(), 2.0f, 0.01f);
    source.SetLoop(true);
    source.PlayOnce();
    EXPECT_TRUE(source.IsPlaying());
    Frames(19);
    EXPECT_TRUE(source.IsPlaying());
    Frames(2);
    EXPECT_FALSE(source.IsPlaying());

    source.Play();
    Frames(50);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, VolumeFadesRunOnUnscaledFrameTime) {
    MusicSource source;
    ASSERT_TRUE(source.Load("data/sound/theme.wav"));
    source.SetVolume(0.0f);
    source.Play();
    FrameTime::SetTimeScale(0.0f);
    source.FadeVolume(1.0f, 3.0f);
    EXPECT_TRUE(source.IsFading());
    Frames(15);
    EXPECT_NEAR(source.Volume(), 0.5f, 1e-4f);
    Frames(15);
    EXPECT_EQ(source.Volume(), 1.0f);
    EXPECT_FALSE(source.IsFading());
    source.FadeVolume(0.0f, 1.0f);
    Frames(5);
    source.SetVolume(0.8f);  // setting the volume cancels the fade
    Frames(10);
    EXPECT_EQ(source.Volume(), 0.8f);
    source.FadeVolume(0.2f, 0.0f);
    EXPECT_EQ(source.Volume(), 0.2f);
}

// A machine without a usable device, or one told to stay silent, mixes on the silent driver
// with a short buffer, so that closing it (at every exit) does not wait for a long sleep of its
// thread.
TEST(AudioSilentTest, TheSilentDriverMixesWithAShortBuffer) {
    for (const char* driver : {"no-such-driver", "dummy"}) {
        Audio::Shutdown();  // whatever an earlier test left open
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
        EXPECT_TRUE(Audio::Init()) << driver;
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        EXPECT_TRUE(Audio::HasDevice()) << driver;
        EXPECT_TRUE(AudioDevice::Instance().IsSilentDriver()) << driver;
        EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
        EXPECT_LE(AudioDevice::Instance().BufferSamples(), 256) << driver;
        Audio::Shutdown();
    }
}

// Without a mixer the same calls work and the state still follows the clock.
TEST(AudioSilentTest, WithoutADeviceCallsWorkAndStateFollowsTheClock) {
    FrameTime::Reset();
    ASSERT_TRUE(Resources::Mount(FOGTALK_SOURCE_DIR "/tests/platform/audio/res"));
    EXPECT_FALSE(Audio::Init(false));
    EXPECT_FALSE(Audio::HasDevice());
    Audio::SetCategoryVolume("SoundEffect", 90);
    Audio::SoundId id = Audio::PlaySound("beep");
    EXPECT_NE(id, 0u);
    MusicSource source;
    ASSERT_TRUE(source.Load("data/sound/theme"));
    EXPECT_NEAR(source.ClipLength(), 2.0f, 0.01f);  // from the WAV header
    source.PlayOnce();
    source.FadeVolume(0.0f, 1.0f);
    for (int i = 0; i < 10; ++i) {
        FrameTime::Advance(0.1);
        Audio::Tick();
    }
    EXPECT_FALSE(Audio::IsSoundPlaying(id));
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.Volume(), 0.0f);
    for (int i = 0; i < 11; ++i) {
        FrameTime::Advance(0.1);
        Audio::Tick();
    }
    EXPECT_FALSE(source.IsPlaying());
    Audio::Shutdown();
    Resources::Unmount();
    FrameTime::Reset();
}

}  // namespace
}  // namespace fog
