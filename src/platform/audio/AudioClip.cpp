/*
 * Collects the result of a background decode exactly once, either when the owner asks or when the
 * clip is destroyed.
 */
#include "platform/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <chrono>

#include "platform/base/Logger.h"

namespace fog {

bool AudioClip::Ready(bool wait) {
    if (!decoding.valid())
        return true;
    if (!wait && decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    // Taking the result leaves the future invalid, so later calls return at the first check and a
    // failure is logged once.
    Decoded decoded = decoding.get();
    chunk = decoded.chunk;
    if (!chunk)
        Logger::Error("SYSTEM", "Sound {0} cannot be decoded: {1}", path, decoded.error);
    return true;
}

AudioClip::~AudioClip() {
    if (decoding.valid())
        chunk = decoding.get().chunk;
    if (chunk)
        Mix_FreeChunk(chunk);
}

}  // namespace fog
