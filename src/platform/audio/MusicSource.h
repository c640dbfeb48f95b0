#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace fog {

struct AudioClip;
class MusicStream;

// An audio source: holds one clip and plays it with a volume (0..1), optionally looping, with
// volume fades run by Audio::Tick on unscaled time. Clips load by resource path, with or without
// the extension (".ogg", then ".wav"). Several sources may play at once.
class MusicSource {
public:
    // Decoded: the clip is decoded whole when it loads and plays on a mixing channel.
    // DecodedInBackground: the same, decoded on another thread (short clips such as voices that
    // must not hold up a frame): its length is known at once, and a play asked for before the
    // decode is over is heard from the frame it is. Streamed: the clip is decoded while it
    // plays, holding only its file (long music); the mixer hears one streamed source at a
    // time, the last started.
    enum class Playback { Decoded, DecodedInBackground, Streamed };

    explicit MusicSource(Playback playback = Playback::Decoded);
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
    // Whether the mixer plays this source's clip now (not when it found no channel, when
    // another streamed source took the stream, or without a mixer).
    bool IsHeard() const;
    // Waits for a clip still decoding in the background (a caller that must hear it at once).
    void FinishDecoding();

    // Advances the play clock and the fade (Audio::Tick calls it for every source).
    void Tick(float unscaledDelta);

private:
    void Start(bool loop);
    void StartChannel();
    void ApplyVolume();

    Playback m_playback;
    std::shared_ptr<AudioClip> m_clip;
    std::unique_ptr<MusicStream> m_stream;
    std::string m_path;
    int m_channel = -1;
    bool m_loop = false;
    bool m_playingLoop = false;
    bool m_playing = false;
    bool m_startWhenDecoded = false;
    float m_volume = 1.0f;
    float m_playTime = 0.0f;
    float m_fadeFrom = 0.0f;
    float m_fadeTo = 0.0f;
    float m_fadeTotal = 0.0f;
    float m_fadeLeft = 0.0f;
};

}  // namespace fog
