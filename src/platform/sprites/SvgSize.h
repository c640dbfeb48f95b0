#pragma once

#include <optional>
#include <string_view>

#include "platform/math/Geometry.h"

namespace fog {

// An SVG's own size as its root element declares it, read without rasterising: the rasteriser
// would draw the whole picture once only to report it, which for a screen-sized backdrop takes
// as long as the raster that is then shown.
class SvgSize {
public:
    // The root element's width and height in pixels, rounded up as a raster of the picture at
    // scale 1 is; nullopt unless both are plain positive numbers (no unit but px, no percentage),
    // for which only rasterising tells.
    static std::optional<Vector2> Declared(std::string_view svg);
};

}  // namespace fog
