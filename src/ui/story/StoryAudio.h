#pragma once

#include <cstdint>
#include <string>

namespace fog {

// The story screens' sounds and article music, through the main scene's sound manager
// (nothing happens to the music while there is none).
class StoryAudio {
public:
    using SoundHandle = std::uint64_t;  // 0 = none

    static SoundHandle PlaySound(const std::string& name);
    static void StopSound(SoundHandle handle);
    // Prepares an article's music (not yet playing).
    static void Initialization(const std::string& musicId, float fadeIn, int loopTime);
    static void PlayStoryMusic();
    static bool IsPlaying();
    // Whether the player has the music on (while off, preparing music does nothing).
    static bool MusicOn();
    static void StopStoryMusic(float fadeOut);
};

}  // namespace fog
