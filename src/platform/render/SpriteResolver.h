#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/render/TextureRegion.h"

namespace fog {

// Where images get their pictures. The sprite library installs its lookup here; the widgets
// only know sprite names. `pixelSize` is the size the picture will be drawn at, so vector
// sprites can be rasterised for it; {0, 0} asks for the native size only.
class SpriteResolver {
public:
    using Lookup = std::function<std::optional<TextureRegion>(
        SDL_Renderer* renderer, const std::string& name, Vector2 pixelSize)>;

    using SizeLookup = std::function<std::optional<Vector2>(const std::string& name)>;

    static void Install(Lookup lookup, SizeLookup nativeSize);
    static bool Installed();
    static std::optional<TextureRegion> Resolve(SDL_Renderer* renderer, const std::string& name,
                                                Vector2 pixelSize);
    // The picture's size at scale 1 in canvas units, without drawing it.
    static std::optional<Vector2> NativeSize(const std::string& name);
};

}  // namespace fog
