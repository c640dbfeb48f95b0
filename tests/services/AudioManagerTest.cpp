/*
 * Plays silent WAV files of known length through SDL_mixer and checks when story music, voices and
 * sound effects start, fade and stop. Music takes two calls: Initialization names the track, and
 * PlayStoryMusic makes it heard. Time passes only in Run, so fades and clip ends are reached by
 * counting frames. The request log is static and emptied by taking it, which is why SetUp drains
 * it before a test begins.
 */
#include "services/AudioManager.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/FrameTime.h"
#include "platform/base/LogCapture.h"
#include "platform/base/Resources.h"
#include "platform/base/Timers.h"
#include "platform/scene/Node.h"

namespace fog {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// A silent mono 8 kHz WAV of `seconds`: the mixer knows its length on the dummy driver.
void WriteWav(const fs::path& path, double seconds) {
    fs::create_directories(path.parent_path());
    const std::uint32_t rate = 8000;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes of WAVE, 24 of format chunk, 8 of data
    // header, then the samples. For 1.5 s that is 12000 samples, 24000 data bytes and a size of
    // 24036.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // A 16-byte PCM format chunk: one channel, the sample rate, bytes per second, 2 bytes per
    // sample frame, 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    const std::vector<char> silence(samples * 2, 0);
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// Resource root: music/theme (2 s) and music/other (2 s), data/sound/hello (1.5 s),
// sounds/AIS (0.3 s). Frames of 0.1 s on the manual clock.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already chosen in the environment. This has to come
        // before Audio::Init().
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The process id keeps test processes running side by side out of each other's folder.
        root = fs::temp_directory_path() / ("fogtalk-audio-" + std::to_string(::getpid()));
        WriteWav(root / "music/theme.wav", 2.0);
        WriteWav(root / "music/other.wav", 2.0);
        WriteWav(root / "data/sound/hello.wav", 1.5);
        WriteWav(root / "sounds/AIS.wav", 0.3);
        FrameTime::Reset();
        Timers::Clear();
        ASSERT_TRUE(Resources::Mount(root.string()));
        Audio::Init();
        node = std::make_unique<Node>("Audio");
        audio = node->AddComponent<AudioManager>();
        AudioManager::TakeRequestLog();
    }
    void TearDown() override {
        // The manager goes first, while the audio layer is still up, and the files go last, after
        // the resources are unmounted.
        node.reset();
        Audio::Shutdown();
        Resources::Unmount();
        Timers::Clear();
        FrameTime::Reset();
        fs::remove_all(root);
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not
        // lose one; 1.6 s gives 16 frames.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) {
            // The clock moves first, so that timers, mixer and manager all see the new time within
            // the same frame.
            FrameTime::Advance(0.1);
            Timers::Tick();
            Audio::Tick();
            audio->Update();
        }
    }
    void StartTheme(int loopTime = 100) {
        audio->Initialization("theme", 1.0f, loopTime);
        audio->PlayStoryMusic();
        Run(1.0);
    }

    fs::path root;
    std::unique_ptr<Node> node;
    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, MusicWaitsForPlayThenLoopsAndEveryStartFadesIn) {
    audio->Initialization("theme", 1.0f, 100);
    Run(1.0);
    EXPECT_FALSE(audio->IsPlaying());  // prepared, silent until the reader asks for it
    EXPECT_EQ(Mix_PlayingMusic(), 0);

    audio->PlayStoryMusic();
    Run(0.5);
    EXPECT_TRUE(audio->IsPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 1);  // the mixer's music stream plays it
    // The fade-in lasts about a second; the tolerance leaves room for one frame of 0.1 s either
    // way.
    EXPECT_NEAR(audio->MusicVolume(), 0.4f, 0.11f);
    Run(4.0);  // past two ends of the 2 s clip: it loops, nothing restarts
    EXPECT_TRUE(audio->IsPlaying());
    EXPECT_FLOAT_EQ(audio->MusicVolume(), 1.0f);
    // Looping must not request the track again, so 4.5 s of play leave a single entry.
    EXPECT_EQ(AudioManager::TakeRequestLog(), Lines{"music theme"});

    // Halfway through the 3 s fade the volume is about 0.5. The music still counts as playing
    // until the fade is over, and then its name is cleared too.
    audio->StopStoryMusic(3.0f);
    Run(1.5);
    EXPECT_TRUE(audio->IsPlaying());
    EXPECT_NEAR(audio->MusicVolume(), 0.5f, 0.05f);
    Run(1.6);
    EXPECT_FALSE(audio->IsPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(audio->MusicName(), "");

    StartTheme();
    EXPECT_NEAR(audio->MusicVolume(), 0.9f, 0.11f);  // faded in again from silence
    EXPECT_EQ(AudioManager::TakeRequestLog(), Lines{"music theme"});
}

TEST_F(AudioManagerTest, MusicSwitchedOffStaysSilentUntilAskedForAgain) {
    StartTheme();
    audio->SetMusicAudioCategory(false);
    // No frame has run since the switch, so the music is cut at once and not faded.
    EXPECT_FALSE(audio->IsPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    Run(5.0);  // the clip would have ended and restarted twice
    EXPECT_FALSE(audio->IsPlaying());

    // While off, the reader's calls do nothing.
    audio->Initialization("other", 1.0f, 100);
    audio->PlayStoryMusic();
    audio->StopStoryMusic(3.0f);
    Run(1.0);
    EXPECT_FALSE(audio->IsPlaying());
    // The Initialization made while off was dropped, so the later play starts theme again and the
    // log never shows other.
    EXPECT_EQ(audio->MusicName(), "theme");

    audio->SetMusicAudioCategory(true);
    Run(1.0);
    EXPECT_FALSE(audio->IsPlaying());  // on is not a start
    audio->PlayStoryMusic();
    Run(0.5);
    EXPECT_TRUE(audio->IsPlaying());
    EXPECT_LT(audio->MusicVolume(), 0.6f);
    EXPECT_EQ(AudioManager::TakeRequestLog(), (Lines{"music theme", "music theme"}));
}

TEST_F(AudioManagerTest, NewMusicCancelsThePreviousArticlesPendingStop) {
    StartTheme();
    audio->StopStoryMusic(3.0f);  // the reader hides article A
    Run(1.0);
    audio->Initialization("other", 1.0f, 100);  // article B opens within the fade-out
    // The old stop was due 2 s into this run. Had it survived, it would have cleared the name
    // other.
    Run(3.0);
    EXPECT_EQ(audio->MusicName(), "other");
    EXPECT_FALSE(audio->IsPlaying());  // B waits for its own scroll depth
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    audio->PlayStoryMusic();
    Run(1.0);
    EXPECT_TRUE(audio->IsPlaying());
    EXPECT_EQ(AudioManager::TakeRequestLog(), (Lines{"music theme", "music other"}));
}

TEST_F(AudioManagerTest, PlayTimeLimitFadesOutAndHoldsUntilTheNextArticle) {
    struct Case {
        int loopTime;
        double playingAfter;  // seconds of running before the fade-out starts
    };
    for (const Case c : {Case{0, 0.0}, Case{3, 3.0}}) {
        SCOPED_TRACE(c.loopTime);
        audio->Initialization("theme", 1.0f, c.loopTime);
        audio->PlayStoryMusic();
        // The extra 0.3 s carries the run past the limit, and the next 3.1 s leave time for the
        // fade. With a limit of 3 that makes 6.4 s in all.
        Run(c.playingAfter + 0.3);
        Run(3.1);
        EXPECT_FALSE(audio->IsPlaying());
        // Once the limit is reached, play is refused; a new Initialization lifts that, even for
        // the same track.
        audio->PlayStoryMusic();
        Run(1.0);
        EXPECT_FALSE(audio->IsPlaying());
        audio->Initialization("theme", 1.0f, 100);
        audio->PlayStoryMusic();
        Run(0.5);
        EXPECT_TRUE(audio->IsPlaying());
        // The cases share one manager, so the music is ended before the next begins.
        audio->Stop();
    }
}

TEST_F(AudioManagerTest, SoundSwitchSetsTheCategoryAndBothSwitchesAreStored) {
    std::vector<std::string> stored;
    audio->onMusicSwitched = [&](bool on) { stored.push_back(on ? "music on" : "music off"); };
    audio->onSoundEffectSwitched = [&](bool on) {
        stored.push_back(on ? "sound on" : "sound off");
    };
    // Init reports both switches through the hooks, so they have to be set before it.
    audio->Init(false, false);
    EXPECT_EQ(Audio::CategoryVolume(AudioManager::kSoundCategory), 0);
    EXPECT_FALSE(audio->MusicOn());
    // A muted category still plays for the sound's length, silently.
    EXPECT_NE(AudioManager::PlaySound("AIS"), 0u);
    audio->SetSoundEffectAudioCategory(true);
    EXPECT_EQ(Audio::CategoryVolume(AudioManager::kSoundCategory), 90);
    EXPECT_EQ(stored, (Lines{"music off", "sound off", "sound on"}));
}

TEST_F(AudioManagerTest, VoiceClipPlaysOnceBesideTheMusicAndReturnsItsLength) {
    StartTheme();
    EXPECT_FLOAT_EQ(audio->PlayChatVoice("hello"), 1.5f);
    // 1.0 s falls inside the 1.5 s voice and the next 0.6 s goes past its end, while the looping
    // music plays on.
    Run(1.0);
    EXPECT_TRUE(audio->IsVoicePlaying());
    EXPECT_TRUE(audio->IsPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    Run(0.6);
    EXPECT_FALSE(audio->IsVoicePlaying());
    EXPECT_TRUE(audio->IsPlaying());

    LogCapture log;
    EXPECT_FLOAT_EQ(audio->PlayChatVoice("missing"), 0.0f);
    EXPECT_FALSE(log.Entries().empty());
}

TEST_F(AudioManagerTest, RequestLogListsEachRequestOnceInOrder) {
    LogCapture quiet;
    AudioManager::PlaySound("AIS");
    // Preparing and playing the track together count as one request.
    StartTheme();
    audio->PlayChatVoice("hello");
    AudioManager::PlaySound("unlock");  // no file: still a request
    EXPECT_EQ(AudioManager::TakeRequestLog(),
              (Lines{"sound AIS", "music theme", "voice hello", "sound unlock"}));
    // Taking the log empties it.
    EXPECT_EQ(AudioManager::TakeRequestLog(), Lines{});
}

}  // namespace
}  // namespace fog
