/*
 * Moves panels sideways by their anchored x. The slides share one helper that puts the panel at
 * its start and tweens it to its end, while the other moves take effect at once.
 */
#include "ui/shell/UIAnimationHelper.h"

#include "platform/motion/NodeTweens.h"
#include "platform/scene/Node.h"

namespace fog {

namespace {

Tween Slide(Node& node, float fromX, float toX, float duration) {
    // Set before the tween starts, so a panel parked at 10000 jumps to fromX and does not travel
    // in from there.
    node.Rect().SetAnchoredX(fromX);
    return NodeTweens::MoveAnchoredX(node, toX, duration);
}

}  // namespace

Tween UIAnimationHelper::SlideInRightToLeft(Node& rect, float duration) {
    return Slide(rect, rect.Rect().Width(), 0, duration);
}

Tween UIAnimationHelper::SlideInLeftToRight(Node& rect, float duration) {
    return Slide(rect, -rect.Rect().Width(), 0, duration);
}

Tween UIAnimationHelper::SlideOutLeftToRight(Node& rect, float duration) {
    return Slide(rect, 0, rect.Rect().Width(), duration);
}

Tween UIAnimationHelper::SlideOutRightToLeft(Node& rect, float duration) {
    return Slide(rect, 0, -rect.Rect().Width(), duration);
}

void UIAnimationHelper::ThrowRight(Node& trans) {
    trans.Rect().SetAnchoredX(10000);
}

void UIAnimationHelper::ThrowLeft(Node& trans) {
    trans.Rect().SetAnchoredX(-10000);
}

void UIAnimationHelper::ResetZero(Node& trans) {
    trans.Rect().SetAnchoredX(0);
}

}  // namespace fog
