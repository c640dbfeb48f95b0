/*
 * Finds the links that a circle or a rectangle in world space hits. Both searches hand their own
 * test to Walk, which lays the text out, splits each link into line segments, turns these into
 * world boxes and collects the indexes of the links that pass. The tests treat the boxes as
 * axis-aligned, so they hold for text that is not rotated.
 */
#include "ui/story/StoryLinkUtilities.h"

#include <cmath>

#include "platform/widgets/Text.h"
#include "ui/story/StoryLinkText.h"

namespace fog {

namespace {

// World corners of one segment's box: from the first character's left to the last one's
// right, between the characters' descender and ascender.
struct SegmentBox {
    Vector3 bl, tl, tr, br;
};

// The left corners take their height from the first character and the right corners from the last,
// so mixed character sizes give a box with uneven sides.
SegmentBox BoxOf(Text& text, const StoryLinkSegment& seg) {
    const TextCharInfo a = text.LocalCharacter(seg.start);
    const TextCharInfo b = text.LocalCharacter(seg.end);
    const RectTransform& rt = text.Rect();
    return {rt.TransformPoint({a.bottomLeftX, a.descender, 0}),
            rt.TransformPoint({a.bottomLeftX, a.ascender, 0}),
            rt.TransformPoint({b.topRightX, b.ascender, 0}),
            rt.TransformPoint({b.topRightX, b.descender, 0})};
}

template <typename Hit>
void Walk(StoryLinkText& links, std::vector<int>& result, Hit hit) {
    // Cleared before the text is checked, so a missing text gives an empty result and not the
    // previous one.
    result.clear();
    Text* text = links.GetText();
    if (!text)
        return;
    // Layout runs the tag handler that rewrites storyInfo and its count, so it has to come before
    // the loop reads them.
    text->ForceLayout();
    // The buffer is shared by all calls on a thread; a hit test that called Walk itself would
    // overwrite it in mid-loop.
    static thread_local std::vector<StoryLinkSegment> segments;
    for (int i = 0; i < links.storyInfoCount; ++i) {
        links.storyInfo[i].GetSegments(segments);
        for (const StoryLinkSegment& seg : segments) {
            if (hit(BoxOf(*text, seg))) {
                result.push_back(i);
                // Stopping at the first hit lists a link once even when several of its lines are
                // hit.
                break;
            }
        }
    }
}

}  // namespace

bool StoryLinkUtilities::CircleIntersectRectangle(Vector3 c, float r, Vector3, Vector3 tl,
                                                  Vector3 tr, Vector3 br) {
    const float w = (tr.x - tl.x) / 2.0f;
    const float cx = (tl.x + tr.x) / 2.0f;
    const float h = (tr.y - br.y) / 2.0f;
    const float cy = (tr.y + br.y) / 2.0f;
    const float dx = std::fabs(c.x - cx);
    const float dy = std::fabs(c.y - cy);
    if (dx > w + r || dy > h + r)
        return false;
    // Within reach on both axes and level with the box on one of them, the circle must touch an
    // edge or lie inside.
    if (dx <= w || dy <= h)
        return true;
    // Only the nearest corner is left to test. For a 4 by 2 box at the origin and radius 1, a
    // centre at (2.5, 1.5) gives 0.25 + 0.25, a hit; (2.8, 1.8) gives 0.64 + 0.64, a miss.
    const float ex = dx - w;
    const float ey = dy - h;
    return ex * ex + ey * ey <= r * r;
}

void StoryLinkUtilities::FindIntersectingStoryInCircle(StoryLinkText& links, Vector3 center,
                                                       float radius, std::vector<int>& result) {
    Text* text = links.GetText();
    // Brings the radius to world units by the text's x scale: 50 at scale 0.01 becomes 0.5. The
    // circle test then uses it for both axes.
    const float r = text ? text->Rect().TransformVector({radius, 0, 0}).x : radius;
    Walk(links, result, [&](const SegmentBox& box) {
        return CircleIntersectRectangle(center, r, box.bl, box.tl, box.tr, box.br);
    });
}

void StoryLinkUtilities::FindIntersectingStoryInRect(StoryLinkText& links, Rect rect,
                                                     std::vector<int>& result) {
    Walk(links, result, [&](const SegmentBox& box) {
        const Rect seg{box.bl.x, box.bl.y, box.tr.x - box.bl.x, box.tl.y - box.bl.y};
        return seg.XMax() > rect.x && seg.x < rect.XMax() && seg.YMax() > rect.y &&
               seg.y < rect.YMax();
    });
}

}  // namespace fog
