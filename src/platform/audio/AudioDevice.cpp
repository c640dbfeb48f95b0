#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <future>

#include "platform/base/Logger.h"
#include "platform/base/Resources.h"

namespace fog {
namespace {

constexpr const char* kTag = "SYSTEM";
constexpr int kChannels = 32;
constexpr int kDeviceBufferSamples = 1024;
// Nobody hears the silent driver: a short buffer lets its thread, which sleeps one buffer's
// length between mixes, end at once when the mixer closes (every test and tool exits through
// that).
constexpr int kSilentBufferSamples = 128;

bool HasExtension(std::string_view path) {
    std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
}

// The length of a WAV from its header, for the silent mode.
float WavLength(const std::vector<std::uint8_t>& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &length))
        return 0.0f;
    SDL_FreeWAV(buffer);
    float perSecond =
        static_cast<float>(wav.freq) * wav.channels * (SDL_AUDIO_BITSIZE(wav.format) / 8);
    return perSecond > 0 ? static_cast<float>(length) / perSecond : 0.0f;
}

// The length of a decoded chunk in the mixer's format.
float ChunkLength(const Mix_Chunk& chunk) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    float perSecond = static_cast<float>(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    return perSecond > 0 ? static_cast<float>(chunk.alen) / perSecond : 0.0f;
}

}  // namespace

AudioDevice& AudioDevice::Instance() {
    // Never destroyed: music sources held by other statics still reach it at exit.
    static auto* device = new AudioDevice();
    return *device;
}

bool AudioDevice::Open(bool allowDevice) {
    if (m_open)
        return true;
    // Tried and failed: stay silent without asking (and logging) again until Close().
    if (m_attempted)
        return false;
    m_attempted = true;
    if (!allowDevice)
        return false;
    if (!m_subsystem) {
        m_subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    // The environment may choose the silent driver itself (tests, machines without sound).
    const char* driver = m_subsystem ? SDL_GetCurrentAudioDriver() : nullptr;
    m_dummyDriver = driver && (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "disk") == 0);
    m_bufferSamples = m_dummyDriver ? kSilentBufferSamples : kDeviceBufferSamples;
    bool opened = m_subsystem && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, m_bufferSamples) == 0;
    if (!opened) {
        // No usable device: the dummy driver still decodes and "plays" in silence. It is chosen
        // through the subsystem (not SDL_AudioInit alone), or the mixer would start the
        // subsystem again on the default driver.
        std::string reason = SDL_GetError();
        if (m_subsystem)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        m_subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        m_dummyDriver = m_subsystem;
        m_bufferSamples = kSilentBufferSamples;
        opened = m_subsystem && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, m_bufferSamples) == 0;
        Logger::Warning(kTag, "No audio device ({0}); sound is silent", reason);
    }
    if (!opened) {
        Logger::Warning(kTag, "Audio mixer unavailable: {0}", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    m_channelBusy.assign(kChannels, false);
    m_open = true;
    return true;
}

void AudioDevice::Close() {
    m_settling.clear();  // their decodes use the mixer
    if (m_open) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
    }
    m_open = false;
    m_attempted = false;
    m_channelBusy.clear();
    if (m_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystem = false;
        m_dummyDriver = false;
    }
    m_bufferSamples = 0;
}

int AudioDevice::AcquireChannel() {
    for (std::size_t i = 0; i < m_channelBusy.size(); ++i) {
        if (!m_channelBusy[i]) {
            m_channelBusy[i] = true;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void AudioDevice::ReleaseChannel(int channel) {
    if (channel < 0 || channel >= static_cast<int>(m_channelBusy.size()))
        return;
    if (m_open)
        Mix_HaltChannel(channel);
    m_channelBusy[channel] = false;
}

std::optional<AudioDevice::SoundFile> AudioDevice::ReadSoundFile(std::string_view path,
                                                                 bool logMissing) {
    std::vector<std::string> candidates;
    if (HasExtension(path))
        candidates.emplace_back(path);
    candidates.push_back(std::string(path) + ".ogg");
    candidates.push_back(std::string(path) + ".wav");
    for (const std::string& candidate : candidates) {
        if (!Resources::IsSafePath(candidate) || !Resources::Exists(candidate))
            continue;
        if (auto bytes = Resources::ReadBytes(candidate))
            return SoundFile{candidate, std::move(*bytes)};
    }
    if (!Resources::IsSafePath(path)) {
        Resources::Exists(path);  // logs the refusal
    } else if (logMissing) {
        Logger::Error(kTag, "Sound {0} not found", std::string(path));
    }
    return std::nullopt;
}

std::shared_ptr<AudioClip> AudioDevice::LoadClip(std::string_view path, bool logMissing,
                                                 bool inBackground) {
    std::optional<SoundFile> file = ReadSoundFile(path, logMissing);
    if (!file)
        return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->path = file->path;
    if (!m_open) {
        clip->length = WavLength(file->bytes);
        return clip;
    }
    if (inBackground) {
        // Opening the file as music reads its headers only: the length, and whether the
        // mixer can decode it at all.
        Mix_Music* probe = Mix_LoadMUS_RW(
            SDL_RWFromConstMem(file->bytes.data(), static_cast<int>(file->bytes.size())), 1);
        if (!probe) {
            Logger::Error(kTag, "Sound {0} cannot be decoded: {1}", file->path, Mix_GetError());
            return nullptr;
        }
        clip->length = static_cast<float>(std::max(0.0, Mix_MusicDuration(probe)));
        Mix_FreeMusic(probe);
        clip->decoding = std::async(std::launch::async, [bytes = std::move(file->bytes)]() mutable {
            AudioClip::Decoded decoded;
            decoded.chunk =
                Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
            if (!decoded.chunk)
                decoded.error = Mix_GetError();
            return decoded;
        });
        return clip;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(file->bytes.data(), static_cast<int>(file->bytes.size()));
    clip->chunk = Mix_LoadWAV_RW(rw, 1);
    if (!clip->chunk) {
        Logger::Error(kTag, "Sound {0} cannot be decoded: {1}", file->path, Mix_GetError());
        return nullptr;
    }
    clip->length = ChunkLength(*clip->chunk);
    return clip;
}

void AudioDevice::KeepUntilDecoded(std::shared_ptr<AudioClip> clip) {
    if (clip && !clip->Ready())
        m_settling.push_back(std::move(clip));
}

void AudioDevice::Settle() {
    m_settling.erase(
        std::remove_if(m_settling.begin(), m_settling.end(),
                       [](const std::shared_ptr<AudioClip>& clip) { return clip->Ready(); }),
        m_settling.end());
}

void AudioDevice::AddSource(MusicSource* source) {
    m_sources.push_back(source);
}

void AudioDevice::RemoveSource(MusicSource* source) {
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}

}  // namespace fog
