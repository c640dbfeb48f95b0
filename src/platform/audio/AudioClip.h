#pragma once

#include <memory>
#include <string>

struct Mix_Chunk;

namespace fog {

// A decoded sound. Without a mixer only its length is known (read from a WAV header).
struct AudioClip {
    std::string path;
    Mix_Chunk* chunk = nullptr;
    float length = 0.0f;  // seconds

    ~AudioClip();
};

}  // namespace fog
