#pragma once

#include <SDL.h>

#include <functional>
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
//
// Large pictures can be made ahead on worker threads (Prepare, PrepareSvg), so that no frame
// waits for them: Get then takes the picture made, waiting for it if it is not done yet, so
// the picture is the same whether it was made ahead or not.
class Sprites {
public:
    // Makes a new surface (nullptr when it cannot); runs on a worker thread.
    using SurfaceMaker = std::function<SDL_Surface*()>;
    // Turns what the maker made into the surface registered (steps that need the renderer);
    // runs on this thread when the picture is taken, and frees or returns its argument.
    using SurfaceFinisher = std::function<SDL_Surface*(SDL_Surface*)>;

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

    // Starts making a run-time sprite (as Register would add it) on a worker thread: it exists
    // from now on, and the first Get of the name takes it. Nothing when the name is known.
    static void Prepare(std::string_view name, Vector2 nativeSize, SurfaceMaker make,
                        SurfaceFinisher finish = {});
    // Starts rasterising an SVG sprite for drawing at `drawSize` (as Get would) on a worker
    // thread; nothing (false) when it is no SVG or that raster is made or being made already.
    static bool PrepareSvg(std::string_view name, Vector2 drawSize);
    // Starts rasterising every SVG sprite whose name starts with `prefix` (in the sprite folder
    // and the folders inside it) for drawing at `drawSize` (0 × 0: its own size), after what is
    // being made already: the pictures screens pick by code (a contact's face, an item's photo)
    // are then made before they first show. The number asked for.
    static int PrepareEverySvg(std::string_view prefix = {}, Vector2 drawSize = {});
    // The raster of an SVG sprite for drawing at `drawSize` that Get would make, as a job any
    // thread may run (the surface it returns is the runner's); empty when it is no SVG.
    static SurfaceMaker SvgRaster(std::string_view name, Vector2 drawSize);
    // Lends the pictures being made ahead up to `seconds` of this thread's time, waiting for
    // them and turning those done into textures; the number not done yet. A frame that has
    // time to spare calls it, so that the work gets its slice even where frames follow each
    // other faster than the work (headless runs, a single core).
    static int TakePrepared(double seconds);

    // Textures created so far (tests: cache hits create none).
    static int TexturesCreated();
    // SVG rasters made so far, ahead or not.
    static int RastersMade();
    // Of those, the ones a Get had to make itself, none having been made ahead (tests: a
    // screen whose pictures were made ahead makes none of them when it first draws).
    static int RastersMadeOnDemand();
    // Frees every texture, after the pictures being made ahead are done; call before
    // destroying the renderer.
    static void Shutdown();
};

}  // namespace fog
