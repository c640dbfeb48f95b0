/*
 * Each shortcut pairs a getter and a setter lambda over a raw node or widget pointer, hands them
 * to the tween engine with the end value and duration, and passes the result through Tag. Tag sets
 * the node as the tween's target, the key that both Kill and the destroy hook go by. Widget tweens
 * are tagged with the widget's node, not the widget, so killing by node reaches fades, colour
 * changes and scrolls too.
 */
#include "platform/motion/NodeTweens.h"

#include "platform/scene/Node.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/ScrollRect.h"

namespace fog {

namespace {

// Tweens die with the node they move.
void EnsureDestroyHook() {
    // The static initialiser runs once, at the first tagged tween, so later tweens add no further
    // hooks. The lambdas below hold raw pointers, and a tween that outlived its node would call
    // through a dangling one.
    static const int hook = Node::AddDestroyHook([](Node* n) { Tweens::Kill(n); });
    (void)hook;
}

// The target has to be the Node address itself, because both Kill calls look tweens up by that
// pointer.
Tween Tag(Tween t, Node& node) {
    EnsureDestroyHook();
    t.SetTarget(&node);
    return t;
}

}  // namespace

Tween NodeTweens::MoveAnchored(Node& node, Vector2 to, float duration) {
    // A pointer is captured because capturing `node` by value would copy the Node itself.
    Node* n = &node;
    return Tag(Tweens::To([n] { return n->Rect().AnchoredPosition(); },
                          [n](Vector2 v) { n->Rect().SetAnchoredPosition(v); }, to, duration),
               node);
}

// Drives one float through SetAnchoredX, where MoveAnchored writes both coordinates at each step.
Tween NodeTweens::MoveAnchoredX(Node& node, float x, float duration) {
    Node* n = &node;
    return Tag(Tweens::To([n] { return n->Rect().AnchoredPosition().x; },
                          [n](float v) { n->Rect().SetAnchoredX(v); }, x, duration),
               node);
}

Tween NodeTweens::MoveAnchoredY(Node& node, float y, float duration) {
    Node* n = &node;
    return Tag(Tweens::To([n] { return n->Rect().AnchoredPosition().y; },
                          [n](float v) { n->Rect().SetAnchoredY(v); }, y, duration),
               node);
}

Tween NodeTweens::MoveLocal(Node& node, Vector3 to, float duration) {
    Node* n = &node;
    return Tag(Tweens::To([n] { return n->Rect().LocalPosition(); },
                          [n](Vector3 v) { n->Rect().SetLocalPosition(v); }, to, duration),
               node);
}

Tween NodeTweens::MoveWorld(Node& node, Vector3 to, float duration) {
    Node* n = &node;
    return Tag(Tweens::To([n] { return n->Rect().WorldPosition(); },
                          [n](Vector3 v) { n->Rect().SetWorldPosition(v); }, to, duration),
               node);
}

Tween NodeTweens::Scale(Node& node, Vector3 to, float duration) {
    Node* n = &node;
    return Tag(Tweens::To([n] { return n->Rect().LocalScale(); },
                          [n](Vector3 v) { n->Rect().SetLocalScale(v); }, to, duration),
               node);
}

// The angles go in as a plain Vector3; nothing here wraps them or picks the shorter way round.
Tween NodeTweens::Rotate(Node& node, Vector3 to, float duration) {
    Node* n = &node;
    return Tag(Tweens::To([n] { return n->Rect().LocalEulerAngles(); },
                          [n](Vector3 v) { n->Rect().SetLocalEulerAngles(v); }, to, duration),
               node);
}

Tween NodeTweens::ShakeRotation(Node& node, float duration, float strength, int vibrato,
                                float randomness, bool fadeOut) {
    Node* n = &node;
    return Tag(Tweens::Shake([n] { return n->Rect().LocalRotationZ(); },
                             [n](float v) {
                                 // x and y are read afresh at each step and written back as they
                                 // are, so the shake drives z alone.
                                 const Vector3 e = n->Rect().LocalEulerAngles();
                                 n->Rect().SetLocalEulerAngles({e.x, e.y, v});
                             },
                             duration, strength, vibrato, randomness, fadeOut),
               node);
}

// The lambdas hold the widget but the tag holds its node, so the clean-up relies on the widget
// living as long as the node.
Tween NodeTweens::Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Tag(
        Tweens::To([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration),
        graphic.GetNode());
}

// Color includes alpha, so `to.a` is a target as well; to keep the opacity, pass the current one.
Tween NodeTweens::ColorTo(Graphic& graphic, Color to, float duration) {
    Graphic* g = &graphic;
    return Tag(
        Tweens::To([g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); }, to, duration),
        graphic.GetNode());
}

Tween NodeTweens::Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return Tag(
        Tweens::To([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration),
        group.GetNode());
}

Tween NodeTweens::ScrollTo(ScrollRect& scroll, Vector2 normalized, float duration) {
    ScrollRect* s = &scroll;
    return Tag(Tweens::To([s] { return s->NormalizedPosition(); },
                          [s](Vector2 v) { s->SetNormalizedPosition(v); }, normalized, duration),
               scroll.GetNode());
}

Tween NodeTweens::ScrollVerticalTo(ScrollRect& scroll, float normalizedY, float duration) {
    ScrollRect* s = &scroll;
    return Tag(
        Tweens::To([s] { return s->VerticalNormalizedPosition(); },
                   [s](float v) { s->SetVerticalNormalizedPosition(v); }, normalizedY, duration),
        scroll.GetNode());
}

// Tweens made for child nodes carry other targets, so they need their own Kill.
int NodeTweens::Kill(Node& node, bool complete) {
    return Tweens::Kill(&node, complete);
}

}  // namespace fog
