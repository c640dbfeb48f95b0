#pragma once

#include <future>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace fog {

// A decoded sound. Without a mixer only its length is known (read from a WAV header). A clip
// decoded in the background knows its length at once and has its chunk once Ready().
struct AudioClip {
    struct Decoded {
        Mix_Chunk* chunk = nullptr;
        std::string error;  // why there is no chunk
    };

    std::string path;
    Mix_Chunk* chunk = nullptr;
    float length = 0.0f;  // seconds
    std::future<Decoded> decoding;

    // Whether the decode is over (`chunk` set, or still null when it failed, which is logged).
    // Waits for it when `wait`.
    bool Ready(bool wait = false);
    // Waits for a decode still running: the mixer must outlive it.
    ~AudioClip();
};

}  // namespace fog
