/*
 * Connects the widgets' sprite lookups to the sprite library, turning each sprite found into a
 * TextureRegion. Attach starts the library and installs the lookups, SetPixelsPerUnit follows
 * changes of the output scale, and Detach undoes Attach.
 */
#include "platform/runtime/SpriteBridge.h"

#include "platform/render/GreyTextures.h"
#include "platform/render/SpriteResolver.h"
#include "platform/sprites/Sprites.h"

namespace fog {

namespace {
// Read by the installed lookup at each call, so a new scale takes effect without installing it
// again.
float g_pixelsPerUnit = 1.0f;
}

void SpriteBridge::Attach(SDL_Renderer* renderer, float pixelsPerUnit) {
    g_pixelsPerUnit = pixelsPerUnit;
    Sprites::Init(renderer, pixelsPerUnit);
    SpriteResolver::Install(
        [](SDL_Renderer*, const std::string& name,
           Vector2 pixelSize) -> std::optional<TextureRegion> {
            // The library is asked in canvas units: 300 pixels at 1.5 pixels per unit become 200.
            // A scale of 0 or less counts as 1 to keep the division valid.
            const float ppu = g_pixelsPerUnit > 0 ? g_pixelsPerUnit : 1.0f;
            SpriteRef sprite = Sprites::Get(name, {pixelSize.x / ppu, pixelSize.y / ppu});
            if (!sprite || !sprite->texture)
                return std::nullopt;
            TextureRegion region{sprite->texture, sprite->sourceRect, sprite->nativeSize};
            region.border[0] = sprite->border.left;
            region.border[1] = sprite->border.top;
            region.border[2] = sprite->border.right;
            region.border[3] = sprite->border.bottom;
            region.opaque = sprite->opaque;
            region.opaqueSlices = sprite->opaqueSlices;
            return region;
        },
        // The size alone: an SVG is not rasterised for it.
        [](const std::string& name) { return Sprites::NativeSize(name); });
}

void SpriteBridge::SetPixelsPerUnit(float pixelsPerUnit) {
    if (pixelsPerUnit == g_pixelsPerUnit)
        return;
    // Pictures are made again for the new scale; grey copies of the old ones must not outlive
    // their textures.
    GreyTextures::Clear();
    g_pixelsPerUnit = pixelsPerUnit;
    Sprites::SetPixelsPerUnit(pixelsPerUnit);
}

void SpriteBridge::Detach() {
    // The lookups go first, so no query reaches the library once it has shut down.
    SpriteResolver::Install({}, {});
    Sprites::Shutdown();
}

}  // namespace fog
