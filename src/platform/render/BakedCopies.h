#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace fog {

// Copies of pictures made for the software renderer, which blends a picture 1:1 and unmodulated
// several times faster than one it must scale, tint, fade or flip on the way. A picture drawn
// the same way in two frames running is copied once at its shown size with its colour, alpha
// and flip baked in, and the copy is blitted from then on. On the headless surface the copy's
// pixels are blended straight into memory, faster still, so translucent pictures drawn as they
// are get a copy too, from the first frame they show. Sizes and colours that change every
// frame (a tween) are never copied; copies not drawn for a while, or past the memory budget,
// are let go. Only static textures are copied: their pixels never change.
class BakedCopies {
public:
    struct Request {
        SDL_Texture* texture = nullptr;
        SDL_Rect source{};
        int width = 0;  // the pixels it is shown at
        int height = 0;
        SDL_Color modulation{255, 255, 255, 255};
        int flip = SDL_FLIP_NONE;
        bool opaque = false;  // every source pixel opaque

        // The same picture shown as it is: at its own size, untinted, unflipped.
        Request AsItIs() const {
            return {texture,       source, source.w, source.h, SDL_Color{255, 255, 255, 255},
                    SDL_FLIP_NONE, false};
        }
    };

    // Copies made at most per frame (pixels scaled), so that a screen opening does not stall;
    // a larger picture is copied alone in its frame. A copy not scaled counts for a part.
    static constexpr std::int64_t kPixelsPerFrame = 250 * 1000;
    static constexpr std::int64_t kUnscaledShare = 8;
    static constexpr std::size_t kBudgetBytes = 32u * 1024 * 1024;
    // A copy not drawn in this many frames is freed.
    static constexpr std::uint64_t kIdleFrames = 600;

    explicit BakedCopies(SDL_Renderer* renderer);
    ~BakedCopies();
    BakedCopies(const BakedCopies&) = delete;
    BakedCopies& operator=(const BakedCopies&) = delete;

    // A copy shown at exactly width × height with no modulation: its pixels (ARGB rows of
    // `width`, for blending straight into memory) and, unless `pixelsOnly`, a texture with its
    // blend mode set.
    struct Copy {
        std::vector<std::uint32_t> pixels;
        int width = 0;
        int height = 0;
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
        bool opaque = false;
    };

    // The copy for that request, or nullptr: draw the picture itself.
    const Copy* Find(const Request& request, bool pixelsOnly);
    void BeginFrame();

    std::size_t Bytes() const { return m_bytes; }
    int CopiesMade() const { return m_made; }

private:
    struct Key {
        std::uint64_t serial;
        int x, y, w, h, width, height;
        std::uint32_t rgba;
        int flip;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    static Key KeyOf(const Request& r);
    // A target at least width × height to draw copies in.
    SDL_Texture* Scratch(int width, int height);
    bool Make(const Request& request, Copy& copy);
    bool Scale(const Copy& asItIs, const Request& request, Copy& copy);
    // Modulates the pixels and fills in the rest of the copy.
    static void Finish(const Request& request, std::vector<std::uint32_t> pixels, Copy& copy);
    bool MakeTexture(Copy& copy);
    void Free(std::unordered_map<Key, Copy, KeyHash>::iterator it);
    void DropIdle();

    SDL_Renderer* m_renderer;
    std::unordered_map<Key, Copy, KeyHash> m_copies;
    // Pictures seen once, by the last frame they were drawn in.
    std::unordered_map<Key, std::uint64_t, KeyHash> m_seen;
    std::uint64_t m_frame = 0;
    SDL_Texture* m_scratch = nullptr;
    int m_scratchWidth = 0;
    int m_scratchHeight = 0;
    std::uint64_t m_scratchUse = 0;
    std::int64_t m_pixelsLeft = kPixelsPerFrame;
    std::size_t m_bytes = 0;
    int m_made = 0;
};

}  // namespace fog
