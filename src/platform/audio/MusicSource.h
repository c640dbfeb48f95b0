#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace fog {

struct AudioClip;

// An audio source: holds one clip and plays it with a volume (0..1), optionally looping, with
// volume fades run by Audio::Tick on unscaled time. Clips load by resource path, with or without
// the extension (".ogg", then ".wav"). Several sources may play at once.
class MusicSource {
public:
    MusicSource();
    ~MusicSource();
    MusicSource(const MusicSource&) = delete;
    MusicSource& operator=(const MusicSource&) = delete;

    // Loads (and stops) the clip; false and an error logged when it cannot be read.
    bool Load(std::string_view path);
    void Unload();
    bool HasClip() const;
    const std::string& ClipPath() const;
    // Seconds; 0 without a clip.
    float ClipLength() const;

    void SetLoop(bool loop);
    bool Loop() const { return m_loop; }
    // Cancels a running fade.
    void SetVolume(float volume);
    float Volume() const { return m_volume; }
    // Moves the volume linearly to `target` over `seconds` of real time.
    void FadeVolume(float target, float seconds);
    bool IsFading() const { return m_fadeLeft > 0.0f; }

    // Plays the clip from its start, looping when Loop() is on.
    void Play();
    // Plays the clip once from its start, whatever Loop() says.
    void PlayOnce();
    void Stop();
    bool IsPlaying() const { return m_playing; }
    // Seconds since the current play started.
    float PlayTime() const { return m_playTime; }

    // Advances the play clock and the fade (Audio::Tick calls it for every source).
    void Tick(float unscaledDelta);

private:
    void Start(bool loop);
    void ApplyVolume();

    std::shared_ptr<AudioClip> m_clip;
    std::string m_path;
    int m_channel = -1;
    bool m_loop = false;
    bool m_playingLoop = false;
    bool m_playing = false;
    float m_volume = 1.0f;
    float m_playTime = 0.0f;
    float m_fadeFrom = 0.0f;
    float m_fadeTo = 0.0f;
    float m_fadeTotal = 0.0f;
    float m_fadeLeft = 0.0f;
};

}  // namespace fog
