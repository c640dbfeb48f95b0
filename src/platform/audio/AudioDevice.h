#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace fog {

class MusicSource;

// The mixer shared by named sounds and music sources: opening it (a real device, else the
// dummy driver, else nothing), mixing channels handed out by us (so a channel the frame clock
// still counts as busy is never given to another sound), clip loading (and clips still decoding
// aside) and the live sources.
class AudioDevice {
public:
    static AudioDevice& Instance();

    // False (silent mode) without a mixer; `allowDevice` false chooses the silent mode.
    bool Open(bool allowDevice = true);
    void Close();
    bool IsOpen() const { return m_open; }
    // Whether the mixer runs on the silent driver (no usable device), and its buffer length.
    bool IsSilentDriver() const { return m_open && m_dummyDriver; }
    int BufferSamples() const { return m_bufferSamples; }

    // A free mixing channel, or -1 (then the sound is only counted, not heard).
    int AcquireChannel();
    void ReleaseChannel(int channel);

    // A sound file's resolved path and bytes. An extension-less path tries ".ogg" then ".wav".
    struct SoundFile {
        std::string path;
        std::vector<std::uint8_t> bytes;
    };
    // Nothing (and the error logged, the missing file when `logMissing`) when nothing is read.
    std::optional<SoundFile> ReadSoundFile(std::string_view path, bool logMissing);
    // Reads and decodes the clip at `path` (as ReadSoundFile finds it). Errors are logged;
    // nullptr when nothing could be read. `inBackground` decodes on another thread: the clip
    // comes back at once with its length (the file is checked first, so a file that cannot be
    // decoded still fails here) and its chunk once it is Ready().
    std::shared_ptr<AudioClip> LoadClip(std::string_view path, bool logMissing,
                                        bool inBackground = false);
    // Keeps a clip let go while its decode still runs, so that nobody waits for it; Settle()
    // (every frame) drops the finished ones, Close() waits for the rest.
    void KeepUntilDecoded(std::shared_ptr<AudioClip> clip);
    void Settle();

    void AddSource(MusicSource* source);
    void RemoveSource(MusicSource* source);
    const std::vector<MusicSource*>& Sources() const { return m_sources; }

private:
    bool m_open = false;
    bool m_attempted = false;
    bool m_subsystem = false;
    bool m_dummyDriver = false;
    int m_bufferSamples = 0;
    std::vector<bool> m_channelBusy;
    std::vector<MusicSource*> m_sources;
    std::vector<std::shared_ptr<AudioClip>> m_settling;
};

}  // namespace fog
