#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fog {

// Sound on SDL2_mixer. Short sounds are named events played in named categories, each with a
// volume of 0 to 100 ("SoundEffect" is the game's category). Event "<name>" plays the file
// "sounds/<name>.ogg", else "sounds/<name>.wav", from the resource root, decoded in the
// background on its first play (heard from the frame the decode ends) and kept. When no audio
// device can be opened the dummy driver is tried, and failing that everything runs silently:
// the calls still work and the playing state follows the frame clock. Playing state and fades
// always follow the frame clock (unscaled), so they answer the same with and without a device.
class Audio {
public:
    using SoundId = std::uint64_t;  // 0 = none

    // Opens the device (idempotent until Shutdown). False when the silent mode is in use: no
    // device could be opened, or `openDevice` is false (headless tools that want no sound).
    static bool Init(bool openDevice = true);
    static void Shutdown();
    static bool HasDevice();

    static void SetCategoryVolume(std::string_view category, int volume);
    // 100 for a category never set.
    static int CategoryVolume(std::string_view category);

    // Plays a named event at `volume` (0..1) of its category's volume. 0 and an error logged
    // when the event has no file.
    static SoundId PlaySound(std::string_view name, std::string_view category = "SoundEffect",
                             float volume = 1.0f);
    // Reads (and starts decoding) every sound of the sound folder and of the folders in it, so
    // that no sound's first play reads its file in the frame it plays in. The number read.
    static int PrepareEverySound();
    static void StopSound(SoundId id);
    static bool IsSoundPlaying(SoundId id);
    static void StopAllSounds();

    // Called once per frame after FrameTime::Advance: ends finished sounds, starts those whose
    // first decode (in the background) is over, runs the music sources' fades.
    static void Tick();
    // Waits for the named sounds' decodes still running (a caller that must hear them at once);
    // the next Tick starts the sounds that waited for them.
    static void FinishDecoding();
};

}  // namespace fog
