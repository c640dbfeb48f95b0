#pragma once

#include <string>

namespace fog {

// The SVG rasteriser reads a gradient's unitless coordinates (x1="0" x2="1", cx="0.5") as
// pixels even in the box's own units, so the whole gradient fits in one pixel and the shape
// draws in its last stop's colour. Written as percentages they mean the box, as SVG intends.
class SvgGradients {
public:
    // The same SVG with every bounding-box gradient's unitless coordinates as percentages.
    static std::string BoxUnitsAsPercentages(const std::string& svg);
};

}  // namespace fog
