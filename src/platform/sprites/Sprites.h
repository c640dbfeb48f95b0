#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Geometry.h"
#include "platform/sprites/Sprite.h"

namespace fog {

// Sprites by name from the resource root:
// - "sprites/<name>.svg": rasterised at the size it is drawn at (canvas size × the window's
//   pixels per unit), in size buckets about 12% apart so that an animated size does not
//   rasterise every frame. Its native size is the SVG's own width and height, in canvas units.
// - "sprites/<name>.png": one pixel is one canvas unit.
// - atlases: "sprites/atlases/<atlas>.png" with "sprites/atlases/<atlas>.json" of named rects
//   `{ "sprites": { "<name>": { "x": 0, "y": 0, "w": 64, "h": 64, "border": [l, t, r, b] } } }`
//   (pixels = canvas units; "border" optional). Atlas names are looked up after single files.
// - An optional "sprites/<name>.json" `{ "border": [l, t, r, b] }` gives a single file's
//   9-slice borders in canvas units.
// Names may contain folders ("icons/icon_1"). A missing name yields nullptr and is logged once.
class Sprites {
public:
    // The renderer that owns the textures and the window's pixels per canvas unit.
    static void Init(SDL_Renderer* renderer, float pixelsPerUnit);
    // The window's scale changed: later SVG lookups rasterise for the new scale.
    static void SetPixelsPerUnit(float pixelsPerUnit);
    static float PixelsPerUnit();
    static bool IsInitialised();

    // The sprite for drawing at `drawSize` canvas units (0 × 0 = its native size).
    static SpriteRef Get(std::string_view name, Vector2 drawSize = {});
    // The native size (canvas units) without rasterising an SVG; nullopt when not found.
    static std::optional<Vector2> NativeSize(std::string_view name);
    // Whether a sprite of that name exists (without loading it).
    static bool Exists(std::string_view name);
    // Adds a sprite made at run time (a plain white pixel, a noise texture). The surface is
    // copied; one pixel is one canvas unit unless `nativeSize` says otherwise.
    static SpriteRef Register(std::string_view name, SDL_Surface* surface, Vector2 nativeSize = {});

    // Textures created so far (tests: cache hits create none).
    static int TexturesCreated();
    // Frees every texture; call before destroying the renderer.
    static void Shutdown();
};

}  // namespace fog
