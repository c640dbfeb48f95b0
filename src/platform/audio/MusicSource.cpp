/*
 * Plays one clip at a time, either as a stream or as a decoded chunk on a mixer channel, while its
 * own clock tracks play time and fades. Load fills either the stream or the clip, and the other
 * methods branch on which one is there. Play and PlayOnce both restart through Start, and Tick
 * then moves the fade, starts a clip whose decode has ended and stops a play that has run its
 * length. The clock also runs when nothing can be heard.
 */
#include "platform/audio/MusicSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/MusicStream.h"
#include "platform/base/Logger.h"

namespace fog {
namespace {

// Frame times add up in float; a fade or clip that is this close to its end has ended.
constexpr float kEndSlack = 1e-4f;

}  // namespace

MusicSource::MusicSource(Playback playback) : m_playback(playback) {
    AudioDevice::Instance().AddSource(this);
}

// Stops first, so that no channel is still playing the chunk when the clip is let go. A clip still
// decoding is handed to the device, which spares the destructor the wait.
MusicSource::~MusicSource() {
    Stop();
    AudioDevice::Instance().KeepUntilDecoded(std::move(m_clip));
    AudioDevice::Instance().RemoveSource(this);
}

// The old clip goes first, so a failed load leaves the source empty.
bool MusicSource::Load(std::string_view path) {
    Unload();
    AudioDevice& device = AudioDevice::Instance();
    if (!device.IsOpen())
        Audio::Init();
    // Without a mixer there is nothing to stream; the clip's length still comes from its file.
    if (m_playback == Playback::Streamed && device.IsOpen()) {
        if (auto file = device.ReadSoundFile(path, true))
            m_stream = MusicStream::Open(std::move(file->path), std::move(file->bytes));
        m_path = m_stream ? m_stream->Path() : std::string();
        return m_stream != nullptr;
    }
    m_clip = device.LoadClip(path, true, m_playback == Playback::DecodedInBackground);
    m_path = m_clip ? m_clip->path : std::string();
    return m_clip != nullptr;
}

void MusicSource::Unload() {
    Stop();
    AudioDevice::Instance().KeepUntilDecoded(std::move(m_clip));  // leaves m_clip empty
    m_stream.reset();
    m_path.clear();
}

bool MusicSource::HasClip() const {
    return m_clip != nullptr || m_stream != nullptr;
}

const std::string& MusicSource::ClipPath() const {
    return m_path;
}

float MusicSource::ClipLength() const {
    if (m_stream)
        return m_stream->Length();
    return m_clip ? m_clip->length : 0.0f;
}

// Takes effect at the next Play; a play under way keeps the mode that Start copied into
// m_playingLoop.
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
    // Starts from the current volume, so a fade that replaces a running one continues without a
    // jump.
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
    if (!HasClip()) {
        Logger::Warning("SYSTEM", "Audio source has no clip to play");
        return;
    }
    m_playing = true;
    // Set before the channel starts, because StartChannel reads it, possibly frames later when the
    // decode ends.
    m_playingLoop = loop;
    m_playTime = 0.0f;
    if (m_stream) {
        m_stream->Play(loop, m_volume);
        return;
    }
    if (!AudioDevice::Instance().IsOpen())
        return;
    // A clip still decoding starts on the frame its decode is over.
    if (m_clip->Ready())
        StartChannel();
    else
        m_startWhenDecoded = true;
}

void MusicSource::StartChannel() {
    AudioDevice& device = AudioDevice::Instance();
    if (!m_clip->chunk)
        return;
    m_channel = device.AcquireChannel();
    if (m_channel >= 0) {
        ApplyVolume();
        // The mixer repeats forever on -1 and plays once on 0.
        Mix_PlayChannel(m_channel, m_clip->chunk, m_playingLoop ? -1 : 0);
    }
}

void MusicSource::FinishDecoding() {
    if (m_clip)
        m_clip->Ready(true);
}

// Clearing the waiting flag keeps a stopped clip from starting when its decode ends. A running
// fade is left alone and goes on in Tick.
void MusicSource::Stop() {
    m_startWhenDecoded = false;
    if (m_stream)
        m_stream->Stop();
    if (m_channel >= 0)
        AudioDevice::Instance().ReleaseChannel(m_channel);
    m_channel = -1;
    m_playing = false;
    m_playTime = 0.0f;
}

bool MusicSource::IsHeard() const {
    return m_stream ? m_playing && m_stream->IsHeard() : m_channel >= 0;
}

void MusicSource::ApplyVolume() {
    if (m_stream)
        m_stream->SetVolume(m_volume);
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
            // The share of the fade already done: from 1.0 to 0.2 over 2 s with 0.5 s left, k is
            // 0.75 and the volume 0.4.
            float k = 1.0f - m_fadeLeft / m_fadeTotal;
            m_volume = m_fadeFrom + (m_fadeTo - m_fadeFrom) * k;
        }
        ApplyVolume();
    }
    // The flag implies a clip: only Start sets it, after finding one without a stream, and Unload
    // clears it through Stop before the clip goes.
    if (m_startWhenDecoded && m_clip->Ready()) {
        m_startWhenDecoded = false;
        StartChannel();
    }
    if (m_playing) {
        m_playTime += unscaledDelta;
        // A looping play never ends here, and its play time keeps growing across the repeats.
        if (!m_playingLoop && m_playTime >= ClipLength() - kEndSlack)
            Stop();
    }
}

}  // namespace fog
