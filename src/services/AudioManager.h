#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/ResourcePaths.h"
#include "platform/audio/Audio.h"
#include "platform/audio/MusicSource.h"
#include "platform/base/Timers.h"
#include "platform/scene/Component.h"

namespace fog {

// The main scene's sound: short sounds by name in the "SoundEffect" category, an article's
// music with its fade-in, play-time limit and fade-out, and chat voice clips. Where the clips
// live in the resource root:
//   sounds/NAME.ogg        short sounds ("AIS", "unlock", "SoundEffect/Splash", ...)
//   music/NAME.ogg         article music, by the chapter description's BGMId
//   data/sound/NAME.ogg    voice clips named by a sentence's attachment
// The article music loops (the pieces are made to loop cleanly) and every start of it fades in
// from silence over the prepared fade-in; it runs until its play-time limit, then fades out
// over 3 s and stays off for that article. Music switched off is silent until it is switched on
// and the music is asked for again. The music streams (decoded while it plays, so preparing a
// piece costs no decoding and only the current piece's file is held); it is released when it
// stops. Voice clips decode in the background and are heard from the frame their decode ends.
class AudioManager : public Component {
public:
    static inline AudioManager* instance = nullptr;

    static constexpr const char* kSoundCategory = "SoundEffect";
    static constexpr const char* kMusicFolder = "music/";
    static constexpr const char* kVoiceFolder = ResourcePaths::VOICE_FOLDER;
    static constexpr int kSoundEffectOnVolume = 90;
    static constexpr float kVoiceVolume = 0.6f;
    static constexpr float kTimeOutFade = 3.0f;

    AudioManager();
    ~AudioManager() override;

    // Applies the player's two switches (the scene driver calls it once at start).
    void Init(bool musicOn, bool soundEffectOn);
    // Off stops the music at once; on lets the next PlayStoryMusic start it again.
    void SetMusicAudioCategory(bool value);
    void SetSoundEffectAudioCategory(bool value);
    // Sets the short sounds' category volume alone: the start scene has no sound manager yet,
    // and its splash sound must already follow the player's switch.
    static void ApplySoundEffectSwitch(bool on);
    bool MusicOn() const { return m_musicOn; }
    bool SoundEffectOn() const { return m_soundEffectOn; }
    // Called after a switch changed, so the game layer stores it in the player state.
    std::function<void(bool)> onMusicSwitched;
    std::function<void(bool)> onSoundEffectSwitched;

    // Prepares an article's music silently (nothing while music is off). A stop still pending
    // from the previous article is cancelled, and the play time starts again from 0.
    void Initialization(const std::string& nameStr, float fadeIn, int loopTime);
    // Lets the prepared music run, unless music is off or it has timed out for this article.
    void PlayStoryMusic();
    // Fades the music out over `fadeOut` real seconds, then Stop(). Nothing while music is off.
    void StopStoryMusic(float fadeOut);
    // Stops at once and forgets the prepared music.
    void Stop();
    bool IsPlaying() const { return m_audio.IsPlaying(); }
    const std::string& MusicName() const { return m_musicName; }
    float MusicVolume() const { return m_audio.Volume(); }

    // Plays the voice clip "data/sound/NAME" once at 0.6 and returns its length in seconds
    // (0 when it cannot be read).
    float PlayChatVoice(const std::string& name);
    bool IsVoicePlaying() const { return m_voice.IsPlaying(); }

    // A short sound by name, at `volume` of its category's ("SoundEffect", which follows the
    // player's switch, unless another is named). Works with or without a main scene (the splash
    // plays "SoundEffect/Splash" at 0.6).
    static Audio::SoundId PlaySound(std::string_view name, float volume = 1.0f,
                                    std::string_view category = kSoundCategory);
    static void StopSound(Audio::SoundId id);

    // One line per request since the last call: "sound NAME", "music NAME" (a start of the
    // article music, fade-in included) or "voice NAME".
    static std::vector<std::string> TakeRequestLog();

    void Update() override;

private:
    void CancelPendingStop();

    MusicSource m_audio{MusicSource::Playback::Streamed};
    MusicSource m_voice{MusicSource::Playback::DecodedInBackground};
    std::string m_musicName;
    float m_fadeIn = 0.0f;
    int m_loopTime = 0;
    float m_time = 0.0f;
    bool m_canPlay = false;
    bool m_isTimeOutStop = false;
    bool m_musicOn = true;
    bool m_soundEffectOn = true;
    Timers::TimerId m_pendingStop = 0;
};

}  // namespace fog
