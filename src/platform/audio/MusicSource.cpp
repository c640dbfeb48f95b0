#include "platform/audio/MusicSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/base/Logger.h"

namespace fog {
namespace {

// Frame times add up in float; a fade or clip that is this close to its end has ended.
constexpr float kEndSlack = 1e-4f;

}  // namespace

MusicSource::MusicSource() {
    AudioDevice::Instance().AddSource(this);
}

MusicSource::~MusicSource() {
    Stop();
    AudioDevice::Instance().RemoveSource(this);
}

bool MusicSource::Load(std::string_view path) {
    Stop();
    AudioDevice& device = AudioDevice::Instance();
    if (!device.IsOpen())
        Audio::Init();
    m_clip = device.LoadClip(path, true);
    m_path = m_clip ? m_clip->path : std::string();
    return m_clip != nullptr;
}

void MusicSource::Unload() {
    Stop();
    m_clip.reset();
    m_path.clear();
}

bool MusicSource::HasClip() const {
    return m_clip != nullptr;
}

const std::string& MusicSource::ClipPath() const {
    return m_path;
}

float MusicSource::ClipLength() const {
    return m_clip ? m_clip->length : 0.0f;
}

void MusicSource::SetLoop(bool loop) {
    m_loop = loop;
}

void MusicSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    m_fadeLeft = 0.0f;
    ApplyVolume();
}

void MusicSource::FadeVolume(float target, float seconds) {
    target = std::clamp(target, 0.0f, 1.0f);
    if (seconds <= 0.0f) {
        SetVolume(target);
        return;
    }
    m_fadeFrom = m_volume;
    m_fadeTo = target;
    m_fadeTotal = seconds;
    m_fadeLeft = seconds;
}

void MusicSource::Play() {
    Start(m_loop);
}

void MusicSource::PlayOnce() {
    Start(false);
}

void MusicSource::Start(bool loop) {
    Stop();
    if (!m_clip) {
        Logger::Warning("SYSTEM", "Audio source has no clip to play");
        return;
    }
    m_playing = true;
    m_playingLoop = loop;
    m_playTime = 0.0f;
    AudioDevice& device = AudioDevice::Instance();
    if (device.IsOpen() && m_clip->chunk) {
        m_channel = device.AcquireChannel();
        if (m_channel >= 0) {
            ApplyVolume();
            Mix_PlayChannel(m_channel, m_clip->chunk, loop ? -1 : 0);
        }
    }
}

void MusicSource::Stop() {
    if (m_channel >= 0)
        AudioDevice::Instance().ReleaseChannel(m_channel);
    m_channel = -1;
    m_playing = false;
    m_playTime = 0.0f;
}

void MusicSource::ApplyVolume() {
    if (m_channel >= 0 && AudioDevice::Instance().IsOpen()) {
        Mix_Volume(m_channel, static_cast<int>(std::lround(m_volume * MIX_MAX_VOLUME)));
    }
}

void MusicSource::Tick(float unscaledDelta) {
    if (m_fadeLeft > 0.0f) {
        m_fadeLeft -= unscaledDelta;
        if (m_fadeLeft <= kEndSlack) {
            m_fadeLeft = 0.0f;
            m_volume = m_fadeTo;
        } else {
            float k = 1.0f - m_fadeLeft / m_fadeTotal;
            m_volume = m_fadeFrom + (m_fadeTo - m_fadeFrom) * k;
        }
        ApplyVolume();
    }
    if (m_playing) {
        m_playTime += unscaledDelta;
        if (!m_playingLoop && m_playTime >= ClipLength() - kEndSlack)
            Stop();
    }
}

}  // namespace fog
