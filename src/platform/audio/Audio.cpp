/*
 * Plays short named sounds by keeping a record for each one in a single process-wide state and
 * timing those records with the frame clock. PlaySound turns a name into a cached clip, adds a
 * record and, once the clip is decoded, plays it on a mixer channel. Tick must then run every
 * frame: it ages the records, starts those that waited for a decode and drops those past their
 * length. The records decide whether a sound counts as playing, so one without a channel still
 * runs its full time. Tick also advances the music sources registered with the device.
 */
#include "platform/audio/Audio.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/MusicSource.h"
#include "platform/base/FrameTime.h"
#include "platform/base/Resources.h"

namespace fog {
namespace {

// One play of a sound; several records may share a clip. The channel stays -1 while the clip
// decodes, when no channel is free and when there is no device.
struct PlayingSound {
    Audio::SoundId id = 0;
    int channel = -1;
    std::string category;
    float volume = 1.0f;
    float length = 0.0f;
    float elapsed = 0.0f;
    bool waitingForClip = false;  // starts when its first decode is over
    std::shared_ptr<AudioClip> clip;
};

struct State {
    bool initialised = false;
    std::unordered_map<std::string, int> categories;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips;
    std::set<std::string> missing;
    std::vector<PlayingSound> playing;
    Audio::SoundId nextId = 1;
};

State& S() {
    static State s;
    return s;
}

// Rounds to the mixer's scale, whose maximum is 128: category 50 with a sound volume of 0.5 gives
// 0.25, which becomes 32.
int MixVolume(float volume01) {
    return static_cast<int>(std::lround(std::clamp(volume01, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void ApplyVolume(const PlayingSound& sound) {
    if (sound.channel < 0 || !AudioDevice::Instance().IsOpen())
        return;
    float category = Audio::CategoryVolume(sound.category) / 100.0f;
    Mix_Volume(sound.channel, MixVolume(category * sound.volume));
}

// Leaves the channel at -1 when the decode failed or all channels are taken; the record then runs
// silently. The volume is set before playing because a mixer channel keeps the level of its
// previous sound.
void StartChannel(PlayingSound& sound) {
    AudioDevice& device = AudioDevice::Instance();
    if (!sound.clip->chunk)
        return;
    sound.channel = device.AcquireChannel();
    if (sound.channel >= 0) {
        ApplyVolume(sound);
        Mix_PlayChannel(sound.channel, sound.clip->chunk, 0);
    }
}

void End(PlayingSound& sound) {
    AudioDevice::Instance().ReleaseChannel(sound.channel);
}

// The clip of a named sound, read the first time it is asked for; nullptr when it has no file.
std::shared_ptr<AudioClip> Clip(const std::string& key) {
    State& s = S();
    if (const auto it = s.clips.find(key); it != s.clips.end())
        return it->second;
    if (s.missing.count(key))
        return nullptr;
    // Reported once per name: a missing file must not flood the log every time it plays.
    // Decoded aside, so that a sound's first play never holds up its frame.
    auto clip = AudioDevice::Instance().LoadClip("sounds/" + key, true, true);
    if (!clip) {
        s.missing.insert(key);
        return nullptr;
    }
    return s.clips.emplace(key, std::move(clip)).first->second;
}

}  // namespace

bool Audio::Init(bool openDevice) {
    State& s = S();
    s.initialised = true;
    return AudioDevice::Instance().Open(openDevice);
}

// The order matters: sounds and sources let go of their channels before the clips are freed, and
// the clips go before the mixer closes because freeing them, or waiting for their decodes, needs
// it. Category volumes and the id counter survive a later Init.
void Audio::Shutdown() {
    State& s = S();
    StopAllSounds();
    for (MusicSource* source : AudioDevice::Instance().Sources())
        source->Unload();
    s.clips.clear();
    s.missing.clear();
    s.initialised = false;
    AudioDevice::Instance().Close();
}

bool Audio::HasDevice() {
    return AudioDevice::Instance().IsOpen();
}

void Audio::SetCategoryVolume(std::string_view category, int volume) {
    State& s = S();
    std::string name(category);
    // Stored before the loop, since ApplyVolume reads it back through CategoryVolume. Sounds still
    // without a channel pick it up when they start.
    s.categories[name] = std::clamp(volume, 0, 100);
    for (const PlayingSound& sound : s.playing) {
        if (sound.category == name)
            ApplyVolume(sound);
    }
}

int Audio::CategoryVolume(std::string_view category) {
    State& s = S();
    auto it = s.categories.find(std::string(category));
    return it == s.categories.end() ? 100 : it->second;
}

int Audio::PrepareEverySound() {
    State& s = S();
    if (!s.initialised)
        Init();
    int read = 0;
    for (const std::string& file : Resources::ListFiles("sounds")) {
        const auto dot = file.rfind('.');
        const std::string extension = dot == std::string::npos ? "" : file.substr(dot);
        if (extension != ".ogg" && extension != ".wav")
            continue;
        // Sounds are played by their names without the extension.
        const std::string key = file.substr(0, dot);
        // Counts only clips that this call adds. If a name has both an .ogg and a .wav file, the
        // second one finds the key cached and is skipped.
        if (!s.clips.count(key) && Clip(key))
            ++read;
    }
    return read;
}

Audio::SoundId Audio::PlaySound(std::string_view name, std::string_view category, float volume) {
    State& s = S();
    if (!s.initialised)
        Init();
    const std::shared_ptr<AudioClip> clip = Clip(std::string(name));
    if (!clip)
        return 0;
    PlayingSound sound;
    // The counter starts at 1 and only grows, so 0 stays free to mean that nothing was played.
    sound.id = s.nextId++;
    sound.category = std::string(category);
    sound.volume = std::clamp(volume, 0.0f, 1.0f);
    sound.length = clip->length;
    sound.clip = clip;
    if (AudioDevice::Instance().IsOpen()) {
        if (sound.clip->Ready())
            StartChannel(sound);
        else
            sound.waitingForClip = true;
    }
    s.playing.push_back(std::move(sound));
    return s.playing.back().id;
}

void Audio::StopSound(SoundId id) {
    State& s = S();
    for (auto it = s.playing.begin(); it != s.playing.end(); ++it) {
        if (it->id == id) {
            End(*it);
            // The erase invalidates the iterator, so the search ends here; ids are unique and no
            // second match can exist.
            s.playing.erase(it);
            return;
        }
    }
}

bool Audio::IsSoundPlaying(SoundId id) {
    const State& s = S();
    return std::any_of(s.playing.begin(), s.playing.end(),
                       [id](const PlayingSound& p) { return p.id == id; });
}

void Audio::StopAllSounds() {
    State& s = S();
    for (PlayingSound& sound : s.playing)
        End(sound);
    s.playing.clear();
}

void Audio::Tick() {
    State& s = S();
    const float dt = FrameTime::UnscaledDeltaTime();
    for (PlayingSound& sound : s.playing) {
        // Time counts from PlaySound, not from the moment the sound is heard, so waiting for a
        // decode uses up part of the length.
        sound.elapsed += dt;
        if (sound.waitingForClip && sound.clip->Ready()) {
            sound.waitingForClip = false;
            StartChannel(sound);
        }
    }
    auto finished = std::remove_if(s.playing.begin(), s.playing.end(), [](PlayingSound& p) {
        // The small slack absorbs float error in the summed frame times: a sound of 0.5 s ends at
        // 0.49995 instead of lasting another frame. Its channel is released before the record
        // goes.
        if (p.elapsed < p.length - 1e-4f)
            return false;
        End(p);
        return true;
    });
    s.playing.erase(finished, s.playing.end());
    AudioDevice::Instance().Settle();
    // A copy: a source's tick never adds or removes sources, but stay safe if one is destroyed.
    std::vector<MusicSource*> sources = AudioDevice::Instance().Sources();
    for (MusicSource* source : sources)
        source->Tick(dt);
}

void Audio::FinishDecoding() {
    for (auto& [name, clip] : S().clips)
        clip->Ready(true);
}

}  // namespace fog
