#pragma once

#include <SDL.h>

#include <cstdint>

namespace fog {

// Marks kept in a texture's user data, so that they go with the texture: whether every pixel is
// opaque, and a serial number that no later texture at the same address shares (copies made of
// a texture are found by it). The value is (serial << 1) | opaque; 0 means neither is set yet.
class TextureTags {
public:
    static bool IsOpaque(SDL_Texture* texture) { return Value(texture) & 1u; }
    static void MarkOpaque(SDL_Texture* texture) {
        if (texture)
            SDL_SetTextureUserData(texture, ToPointer(Serial(texture) << 1 | 1u));
    }
    // The texture's serial number, given on first asking.
    static std::uint64_t Serial(SDL_Texture* texture) {
        const std::uintptr_t v = Value(texture);
        if (v >> 1)
            return v >> 1;
        static std::uint64_t s_next = 0;
        const std::uint64_t serial = ++s_next;
        SDL_SetTextureUserData(texture, ToPointer(serial << 1 | (v & 1u)));
        return serial;
    }

private:
    static std::uintptr_t Value(SDL_Texture* texture) {
        return reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(texture));
    }
    static void* ToPointer(std::uint64_t v) {
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(v));
    }
};

}  // namespace fog
