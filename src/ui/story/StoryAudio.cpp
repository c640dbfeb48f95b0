/*
 * Forwards the story screens' sound and music calls to the audio layer. Single sounds use static
 * functions, so they need no manager instance here. Music goes through AudioManager::instance, and
 * while that is null both queries answer false.
 */
#include "ui/story/StoryAudio.h"

#include "platform/audio/Audio.h"
#include "services/AudioManager.h"

namespace fog {

StoryAudio::SoundHandle StoryAudio::PlaySound(const std::string& name) {
    return AudioManager::PlaySound(name);
}

// Goes straight to Audio with the handle that PlaySound returned.
void StoryAudio::StopSound(SoundHandle handle) {
    Audio::StopSound(handle);
}

void StoryAudio::Initialization(const std::string& musicId, float fadeIn, int loopTime) {
    if (AudioManager::instance)
        AudioManager::instance->Initialization(musicId, fadeIn, loopTime);
}

void StoryAudio::PlayStoryMusic() {
    if (AudioManager::instance)
        AudioManager::instance->PlayStoryMusic();
}

bool StoryAudio::MusicOn() {
    return AudioManager::instance && AudioManager::instance->MusicOn();
}

bool StoryAudio::IsPlaying() {
    return AudioManager::instance && AudioManager::instance->IsPlaying();
}

void StoryAudio::StopStoryMusic(float fadeOut) {
    if (AudioManager::instance)
        AudioManager::instance->StopStoryMusic(fadeOut);
}

}  // namespace fog
