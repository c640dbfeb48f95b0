#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct _Mix_Music;

namespace fog {

// A piece of music that the mixer decodes bit by bit while it plays (SDL_mixer's music): only
// the file's bytes and the decoder's state are held, never the decoded samples, so opening and
// starting it cost well under a frame whatever its length. The mixer has one music stream:
// starting a piece silences the one heard before (which still counts as playing for its
// owner, like a sound that found no free channel).
class MusicStream {
public:
    // nullptr and an error logged when the mixer cannot read the bytes. Needs an open mixer.
    static std::unique_ptr<MusicStream> Open(std::string path, std::vector<std::uint8_t> bytes);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    const std::string& Path() const { return m_path; }
    float Length() const { return m_length; }  // seconds

    // From the start, forever or once, at `volume` (0..1).
    void Play(bool loop, float volume);
    void Stop();
    void SetVolume(float volume);
    // Whether this piece is the one the mixer plays now.
    bool IsHeard() const;

private:
    MusicStream() = default;

    std::string m_path;
    std::vector<std::uint8_t> m_bytes;  // read by the decoder while it plays
    _Mix_Music* m_music = nullptr;
    float m_length = 0.0f;
};

}  // namespace fog
