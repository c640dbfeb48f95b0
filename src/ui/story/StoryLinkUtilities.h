#pragma once

#include <array>
#include <vector>

#include "platform/base/Vector3.h"
#include "platform/math/Geometry.h"

namespace fog {

class StoryLinkText;

// The think tools' hit tests over an article's links. Each empties `result` and fills it with
// link indexes in order, each link at most once.
class StoryLinkUtilities {
public:
    // Links with a line segment the circle touches; the centre is a world point, the radius
    // a length in the text's local units.
    static void FindIntersectingStoryInCircle(StoryLinkText& text, Vector3 circleCenter,
                                              float circleRadius, std::vector<int>& result);
    // Links with a line segment that overlaps the world rectangle (x, y = its lower-left
    // corner); touching edges do not overlap.
    static void FindIntersectingStoryInRect(StoryLinkText& text, Rect rect,
                                            std::vector<int>& result);
    // Whether a circle (world units) touches the axis-aligned box of four world corners.
    static bool CircleIntersectRectangle(Vector3 circleCenter, float circleRadius, Vector3 bl,
                                         Vector3 tl, Vector3 tr, Vector3 br);
};

}  // namespace fog
