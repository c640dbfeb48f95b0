#pragma once

#include <string_view>

#include "platform/math/Geometry.h"

namespace fog {

// The SVG pictures a template's images name, made ahead on the sprites' worker at the sizes
// the template's nodes give them, so that the first frames of a screen built from it find
// them made. A node's size is its own where its anchors meet and its share of its parent's
// where they do not; the template's root lies in `parentSize` (canvas units). A picture whose
// size the screen sets otherwise (a layout group, code) is made again at that size when drawn,
// as without this.
class TemplatePictures {
public:
    enum class Subtrees { Active, All };

    // Starts making them, in the inactive subtrees too when asked (a page the view shows
    // later); how many pictures were asked for.
    static int Prepare(std::string_view templatePath, Vector2 parentSize,
                       Subtrees subtrees = Subtrees::Active);
};

}  // namespace fog
