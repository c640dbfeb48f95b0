/*
 * Plays article music, voice clips and short sounds, and leads the music through its stages.
 * Initialization loads a piece silently and PlayStoryMusic sets m_canPlay; Update, run each frame,
 * then starts the clip, counts its play time and begins the fade-out at the limit. StopStoryMusic
 * fades and leaves the release to a timer that calls Stop.
 */
#include "services/AudioManager.h"

#include <utility>

#include "platform/base/FrameTime.h"

namespace fog {
namespace {

// Shared by the static PlaySound and the member functions, so sounds are logged even when no
// manager exists.
std::vector<std::string>& RequestLog() {
    static std::vector<std::string> log;
    return log;
}

}  // namespace

AudioManager::AudioManager() {
    instance = this;
}

AudioManager::~AudioManager() {
    // The timer's callback captures this and must not outlive it.
    CancelPendingStop();
    if (instance == this)
        instance = nullptr;
}

void AudioManager::Init(bool musicOn, bool soundEffectOn) {
    SetMusicAudioCategory(musicOn);
    SetSoundEffectAudioCategory(soundEffectOn);
}

void AudioManager::SetMusicAudioCategory(bool value) {
    m_musicOn = value;
    m_audio.SetVolume(0.0f);
    if (!value) {
        // Off is silent: nothing may restart the clip until the music is asked for again.
        CancelPendingStop();
        // Stops without unloading: the piece's name and elapsed time stay for a PlayStoryMusic
        // after the switch is back on.
        m_audio.Stop();
        m_canPlay = false;
    }
    if (onMusicSwitched)
        onMusicSwitched(value);
}

void AudioManager::SetSoundEffectAudioCategory(bool value) {
    m_soundEffectOn = value;
    ApplySoundEffectSwitch(value);
    if (onSoundEffectSwitched)
        onSoundEffectSwitched(value);
}

void AudioManager::ApplySoundEffectSwitch(bool on) {
    Audio::SetCategoryVolume(kSoundCategory, on ? kSoundEffectOnVolume : 0);
}

void AudioManager::Initialization(const std::string& nameStr, float fadeIn, int loopTime) {
    // Cleared even with music off, so one article's timeout does not carry over to the next.
    m_isTimeOutStop = false;
    if (!m_musicOn)
        return;
    // A new article's music starts afresh: the previous article's fade-out must not clear it,
    // and it waits for its own PlayStoryMusic.
    CancelPendingStop();
    m_canPlay = false;
    m_time = 0.0f;
    m_loopTime = loopTime;
    m_audio.Stop();
    m_musicName = nameStr;
    if (!m_audio.Load(kMusicFolder + nameStr))
        m_musicName.clear();
    m_audio.SetLoop(true);
    m_audio.SetVolume(0.0f);
    m_fadeIn = fadeIn;
}

void AudioManager::PlayStoryMusic() {
    if (!m_musicOn || m_isTimeOutStop || !m_audio.HasClip())
        return;
    m_canPlay = true;
}

void AudioManager::StopStoryMusic(float fadeOut) {
    if (!m_musicOn)
        return;
    m_audio.FadeVolume(0.0f, fadeOut);
    CancelPendingStop();
    m_pendingStop = Timers::After(
        fadeOut,
        [this] {
            // The timer has fired, so its id is dropped before Stop() would cancel it.
            m_pendingStop = 0;
            Stop();
        },
        TimeKind::Unscaled);
}

void AudioManager::Stop() {
    CancelPendingStop();
    m_canPlay = false;
    m_audio.Unload();
    m_musicName.clear();
    m_fadeIn = 0.0f;
    m_loopTime = 0;
    m_time = 0.0f;
}

float AudioManager::PlayChatVoice(const std::string& name) {
    m_voice.Stop();
    // Logged before loading, so a clip that cannot be read still leaves its line.
    RequestLog().push_back("voice " + name);
    if (!m_voice.Load(kVoiceFolder + name))
        return 0.0f;
    m_voice.SetVolume(kVoiceVolume);
    m_voice.PlayOnce();
    return m_voice.ClipLength();
}

Audio::SoundId AudioManager::PlaySound(std::string_view name, float volume,
                                       std::string_view category) {
    RequestLog().push_back("sound " + std::string(name));
    return Audio::PlaySound(name, category, volume);
}

void AudioManager::StopSound(Audio::SoundId id) {
    Audio::StopSound(id);
}

std::vector<std::string> AudioManager::TakeRequestLog() {
    return std::exchange(RequestLog(), {});
}

void AudioManager::Update() {
    if (!m_canPlay || m_isTimeOutStop)
        return;
    // With a limit of 120 the clip starts on the first frame, and the fade-out begins on the frame
    // after m_time reaches 120. A limit of 0 goes to the fade-out without a start.
    if (m_time < static_cast<float>(m_loopTime)) {
        m_time += FrameTime::UnscaledDeltaTime();
        if (!m_audio.IsPlaying()) {
            m_audio.Play();
            m_audio.FadeVolume(1.0f, m_fadeIn);
            RequestLog().push_back("music " + m_musicName);
        }
        return;
    }
    m_time = 0.0f;
    StopStoryMusic(kTimeOutFade);
    // Keeps Update and PlayStoryMusic from restarting the piece until Initialization clears it;
    // Stop() leaves it set.
    m_isTimeOutStop = true;
}

void AudioManager::CancelPendingStop() {
    if (m_pendingStop != 0)
        Timers::Cancel(m_pendingStop);
    m_pendingStop = 0;
}

}  // namespace fog
