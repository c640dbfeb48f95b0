/*
 * Keeps two process-wide lookup functions and forwards picture and size queries to them, answering
 * nullopt while none is installed.
 */
#include "platform/render/SpriteResolver.h"

namespace fog {

namespace {

SpriteResolver::Lookup& Current() {
    static SpriteResolver::Lookup lookup;
    return lookup;
}

SpriteResolver::SizeLookup& CurrentSize() {
    static SpriteResolver::SizeLookup lookup;
    return lookup;
}

}  // namespace

void SpriteResolver::Install(Lookup lookup, SizeLookup nativeSize) {
    Current() = std::move(lookup);
    CurrentSize() = std::move(nativeSize);
}

std::optional<Vector2> SpriteResolver::NativeSize(const std::string& name) {
    // Calling an empty std::function throws, so a missing lookup is answered like an empty name.
    if (name.empty() || !CurrentSize())
        return std::nullopt;
    return CurrentSize()(name);
}

// Tells of the picture lookup alone; the size lookup is tested separately in NativeSize.
bool SpriteResolver::Installed() {
    return static_cast<bool>(Current());
}

std::optional<TextureRegion> SpriteResolver::Resolve(SDL_Renderer* renderer,
                                                     const std::string& name, Vector2 pixelSize) {
    if (name.empty() || !Current())
        return std::nullopt;
    return Current()(renderer, name, pixelSize);
}

}  // namespace fog
