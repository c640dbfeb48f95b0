#pragma once

#include "platform/base/Vector3.h"
#include "platform/math/Geometry.h"
#include "platform/tween/Tween.h"

namespace fog {

class Node;
class Graphic;
class CanvasGroup;
class ScrollRect;

// Tween shortcuts for nodes and widgets, on the tween engine's defaults (out-quad, scaled
// time). Every tween is tagged with its node, so Kill(node) stops them all, and they die with
// their node when it is destroyed.
class NodeTweens {
public:
    static Tween MoveAnchored(Node& node, Vector2 to, float duration);
    static Tween MoveAnchoredX(Node& node, float x, float duration);
    static Tween MoveAnchoredY(Node& node, float y, float duration);
    static Tween MoveLocal(Node& node, Vector3 to, float duration);
    static Tween MoveWorld(Node& node, Vector3 to, float duration);
    static Tween Scale(Node& node, Vector3 to, float duration);
    static Tween Scale(Node& node, float to, float duration) {
        return Scale(node, {to, to, to}, duration);
    }
    // Local Euler angles in degrees (z turns in the canvas plane).
    static Tween Rotate(Node& node, Vector3 to, float duration);
    static Tween ShakeRotation(Node& node, float duration, float strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    // Alpha of an image or a text; colour of either.
    static Tween Fade(Graphic& graphic, float alpha, float duration);
    static Tween ColorTo(Graphic& graphic, Color to, float duration);
    static Tween Fade(CanvasGroup& group, float alpha, float duration);
    // A scroll view's normalised position.
    static Tween ScrollTo(ScrollRect& scroll, Vector2 normalized, float duration);
    static Tween ScrollVerticalTo(ScrollRect& scroll, float normalizedY, float duration);

    static int Kill(Node& node, bool complete = false);
};

}  // namespace fog
