#include "platform/audio/MusicStream.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Logger.h"

namespace fog {
namespace {

// The piece the mixer's music stream plays, or nullptr.
MusicStream* g_heard = nullptr;

int MusicMixVolume(float volume01) {
    return static_cast<int>(std::lround(std::clamp(volume01, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MusicStream> MusicStream::Open(std::string path, std::vector<std::uint8_t> bytes) {
    std::unique_ptr<MusicStream> stream(new MusicStream());
    stream->m_path = std::move(path);
    stream->m_bytes = std::move(bytes);
    SDL_RWops* rw =
        SDL_RWFromConstMem(stream->m_bytes.data(), static_cast<int>(stream->m_bytes.size()));
    stream->m_music = Mix_LoadMUS_RW(rw, 1);
    if (!stream->m_music) {
        Logger::Error("SYSTEM", "Sound {0} cannot be decoded: {1}", stream->m_path, Mix_GetError());
        return nullptr;
    }
    const double length = Mix_MusicDuration(stream->m_music);
    stream->m_length = length > 0 ? static_cast<float>(length) : 0.0f;
    return stream;
}

MusicStream::~MusicStream() {
    Stop();
    if (m_music)
        Mix_FreeMusic(m_music);
}

void MusicStream::Play(bool loop, float volume) {
    // Set before the start, so the first mixed samples already have it (a fade-in from 0).
    Mix_VolumeMusic(MusicMixVolume(volume));
    // Never faded out by the mixer itself (our fades set the volume), so this never waits.
    if (Mix_PlayMusic(m_music, loop ? -1 : 0) == 0) {
        g_heard = this;
    } else {
        Logger::Warning("SYSTEM", "Music {0} cannot start: {1}", m_path, Mix_GetError());
    }
}

void MusicStream::Stop() {
    if (g_heard != this)
        return;
    Mix_HaltMusic();
    g_heard = nullptr;
}

void MusicStream::SetVolume(float volume) {
    if (g_heard == this)
        Mix_VolumeMusic(MusicMixVolume(volume));
}

bool MusicStream::IsHeard() const {
    return g_heard == this;
}

}  // namespace fog
