#pragma once

#include "platform/tween/Tween.h"

namespace fog {

class Node;

// Horizontal slides and parking moves of panels, on the anchored x (w = the panel's width).
// The slides use the tween engine's default easing and return the running tween.
class UIAnimationHelper {
public:
    static Tween SlideInRightToLeft(Node& rect, float duration);   // from w to 0
    static Tween SlideInLeftToRight(Node& rect, float duration);   // from -w to 0
    static Tween SlideOutLeftToRight(Node& rect, float duration);  // from 0 to w
    static Tween SlideOutRightToLeft(Node& rect, float duration);  // from 0 to -w
    // Off screen to the right / left, and back, at once.
    static void ThrowRight(Node& trans);
    static void ThrowLeft(Node& trans);
    static void ResetZero(Node& trans);
};

}  // namespace fog
