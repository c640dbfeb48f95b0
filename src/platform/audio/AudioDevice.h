#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace fog {

class MusicSource;

// The mixer shared by named sounds and music sources: opening it (a real device, else the
// dummy driver, else nothing), mixing channels handed out by us (so a channel the frame clock
// still counts as busy is never given to another sound), clip loading and the live sources.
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

    // Loads the clip at `path`; an extension-less path tries ".ogg" then ".wav". Errors are
    // logged; nullptr when nothing could be read.
    std::shared_ptr<AudioClip> LoadClip(std::string_view path, bool logMissing);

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
};

}  // namespace fog
