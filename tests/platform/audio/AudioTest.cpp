#include "platform/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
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

// Fixture root: sounds/beep.wav (0.5 s), sounds/effects/tick.wav (a copy of it),
// sounds/broken.wav (not audio), data/sound/theme.wav (2 s). Runs on the dummy audio driver; every
// state follows the manual frame clock.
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

    for (auto playback :
         {MusicSource::Playback::Decoded, MusicSource::Playback::DecodedInBackground,
          MusicSource::Playback::Streamed}) {
        MusicSource source(playback);
        log.Clear();
        EXPECT_FALSE(source.Load("data/sound/none"));
        EXPECT_TRUE(log.Contains("SYSTEM: Sound data/sound/none not found"));
        EXPECT_FALSE(source.HasClip());
        EXPECT_EQ(source.ClipLength(), 0.0f);
        source.Play();
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_FALSE(source.Load("../outside"));
        log.Clear();
        EXPECT_FALSE(source.Load("sounds/broken"));
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].message.rfind("Sound sounds/broken.wav cannot be decoded", 0),
                  0u);
    }
}

// Every sound can be read ahead, by the name it is played by; a broken one is told of then,
// once, and a later play of it tells nothing more.
TEST_F(AudioTest, EverySoundCanBeReadAheadOnce) {
    LogCapture log;
    EXPECT_EQ(Audio::PrepareEverySound(), 2);  // beep, effects/tick
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message.rfind("Sound sounds/broken.wav cannot be decoded", 0), 0u);
    EXPECT_EQ(Audio::PrepareEverySound(), 0);
    log.Clear();
    EXPECT_NE(Audio::PlaySound("effects/tick"), 0u);
    EXPECT_NE(Audio::PlaySound("beep"), 0u);
    EXPECT_EQ(Audio::PlaySound("broken"), 0u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AudioTest, MusicSourcePlaysOnceOrLoopsByTheFrameClock) {
    for (auto playback :
         {MusicSource::Playback::Decoded, MusicSource::Playback::DecodedInBackground,
          MusicSource::Playback::Streamed}) {
        SCOPED_TRACE(static_cast<int>(playback));
        MusicSource source(playback);
        ASSERT_TRUE(source.Load("data/sound/theme"));
        source.FinishDecoding();
        EXPECT_EQ(source.ClipPath(), "data/sound/theme.wav");
        EXPECT_NEAR(source.ClipLength(), 2.0f, 0.01f);
        source.SetLoop(true);
        source.PlayOnce();
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_TRUE(source.IsHeard());
        Frames(19);
        EXPECT_TRUE(source.IsPlaying());
        Frames(2);
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_FALSE(source.IsHeard());

        source.Play();
        Frames(50);
        EXPECT_TRUE(source.IsPlaying());
        source.Stop();
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_FALSE(source.IsHeard());
    }
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

// A clip decoding in the background counts as playing from the call and is heard from the
// frame its decode is over; one let go while it decodes holds nothing up.
TEST_F(AudioTest, BackgroundDecodesAreHeardFromTheFrameTheyAreOver) {
    MusicSource voice(MusicSource::Playback::DecodedInBackground);
    ASSERT_TRUE(voice.Load("data/sound/theme"));
    EXPECT_NEAR(voice.ClipLength(), 2.0f, 0.01f);  // known before the decode
    voice.PlayOnce();
    EXPECT_TRUE(voice.IsPlaying());
    voice.FinishDecoding();
    Frames(1);
    EXPECT_TRUE(voice.IsHeard());
    EXPECT_EQ(Mix_Playing(-1), 1);
    Frames(18);
    EXPECT_TRUE(voice.IsPlaying());
    Frames(2);  // two seconds after the call, not after the decode
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0);

    Audio::SoundId beep = Audio::PlaySound("beep");
    Audio::FinishDecoding();
    Frames(1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    Frames(4);
    EXPECT_FALSE(Audio::IsSoundPlaying(beep));
    EXPECT_EQ(Mix_Playing(-1), 0);

    ASSERT_TRUE(voice.Load("data/sound/theme"));
    voice.Play();
    voice.Unload();
    EXPECT_FALSE(voice.HasClip());
    Frames(1);
    EXPECT_FALSE(voice.IsHeard());
    EXPECT_EQ(Mix_Playing(-1), 0);
    MusicSource dropped(MusicSource::Playback::DecodedInBackground);
    ASSERT_TRUE(dropped.Load("data/sound/theme"));
    dropped.Play();  // still decoding when the mixer closes at the end of the test
}

// The mixer has one music stream: the last streamed source started is heard, and another one
// stopping (or loading, or going away) must not silence it.
TEST_F(AudioTest, StreamedSourcesShareTheMixersOneStream) {
    MusicSource a(MusicSource::Playback::Streamed);
    MusicSource b(MusicSource::Playback::Streamed);
    ASSERT_TRUE(a.Load("data/sound/theme"));
    ASSERT_TRUE(b.Load("data/sound/theme.wav"));
    a.SetLoop(true);
    a.SetVolume(0.5f);
    a.Play();
    EXPECT_TRUE(a.IsHeard());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    a.FadeVolume(0.0f, 1.0f);
    Frames(5);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);

    b.SetVolume(1.0f);
    b.Play();
    EXPECT_TRUE(b.IsHeard());
    EXPECT_FALSE(a.IsHeard());
    EXPECT_TRUE(a.IsPlaying());  // still counted on the frame clock, as a sound without channel
    Frames(2);                   // a's fade goes on without touching b's volume
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    a.Stop();
    ASSERT_TRUE(a.Load("data/sound/theme"));
    EXPECT_TRUE(b.IsHeard());
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    {
        MusicSource c(MusicSource::Playback::Streamed);
        ASSERT_TRUE(c.Load("data/sound/theme"));
        c.Play();
        EXPECT_FALSE(b.IsHeard());
    }  // c goes away while heard: the stream stops with it
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    b.Play();
    b.Unload();
    EXPECT_FALSE(b.HasClip());
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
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
    // Nothing to stream to: a streamed source works as a decoded one would.
    MusicSource source(MusicSource::Playback::Streamed);
    ASSERT_TRUE(source.Load("data/sound/theme"));
    EXPECT_NEAR(source.ClipLength(), 2.0f, 0.01f);  // from the WAV header
    source.PlayOnce();
    EXPECT_FALSE(source.IsHeard());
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
