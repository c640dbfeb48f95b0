/*
 * Moves a content node inside a viewport in answer to drags, the wheel, inertia and a linked
 * scrollbar. Bounds are compared in the viewport's local space, where y grows upwards, and
 * CalculateOffset turns them into the correction that closes a gap at an edge. OnBeginDrag stores
 * the starting points that OnDrag works from; Update estimates velocity during the drag, then
 * coasts or springs back. Moves end in NotifyIfMoved, which refreshes the bar and signals a new
 * position once.
 */
#include "platform/widgets/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/base/FrameTime.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Scrollbar.h"

namespace fog {

namespace {

// Damps an overshoot, keeping its sign and staying below viewSize. With a view of 100, an
// overshoot of 50 gives (1 - 1/1.275) * 100, about 21.6.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0)
        return 0;
    const float s = overStretching < 0 ? -1.0f : 1.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * s;
}

// Steps a critically damped spring towards target, with a polynomial approximation of exp(-x). The
// caller keeps velocity between steps.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float originalTo = target;
    target = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // A step that passes the target lands exactly on it with zero velocity, so the spring does not
    // swing to the other side.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0 ? (output - originalTo) / dt : 0.0f;
    }
    return output;
}

float Get(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void Set(Vector2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

}  // namespace

Node* ScrollRect::Viewport() const {
    return m_viewport ? m_viewport : &GetNode();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    // The old bar must lose its listener before the pointer is replaced, or it would keep
    // scrolling this view.
    if (m_verticalBar)
        m_verticalBar->OnValueChanged().Remove(m_barListener);
    m_verticalBar = bar;
    // One hook serves successive bars, because it compares the destroyed node with whichever bar
    // is current.
    if (!m_barHook) {
        m_barHook = Node::AddDestroyHook([this](Node* n) {
            if (m_verticalBar && &m_verticalBar->GetNode() == n)
                m_verticalBar = nullptr;
        });
    }
    if (bar) {
        m_barListener = bar->OnValueChanged().Add([this](float v) {
            if (m_updatingBar)
                return;
            SetVerticalNormalizedPosition(v);
        });
        UpdateScrollbar();
    }
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const fog::Rect r = Viewport()->Rect().LocalRect();
    return {{r.x, r.y}, {r.XMax(), r.YMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    if (!m_content)
        return {};
    const auto corners = m_content->Rect().WorldCorners();
    const RectTransform& view = Viewport()->Rect();
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (const Vector3& c : corners) {
        const Vector3 l = view.InverseTransformPoint(c);
        b.min = {std::min(b.min.x, l.x), std::min(b.min.y, l.y)};
        b.max = {std::max(b.max.x, l.x), std::max(b.max.y, l.y)};
    }
    // A content smaller than the view behaves as if it filled the view, around its pivot.
    const Bounds v = ViewBounds();
    const Vector2 pivot = m_content->Rect().Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // A view 300 high with content 100 high leaves an excess of 200; with pivot y = 1 all of
        // it goes below, so short content rests against the top.
        const float excess = Get(v.Size(), axis) - Get(b.Size(), axis);
        if (excess > 0) {
            Set(b.min, axis, Get(b.min, axis) - excess * Get(pivot, axis));
            Set(b.max, axis, Get(b.max, axis) + excess * (1.0f - Get(pivot, axis)));
        }
    }
    return b;
}

// Returns the correction needed if the content moved by delta. For a view from 0 to 300 and
// content from -200 to 300, a delta of -50 drops the top to 250 and gives +50. Delta is added
// straight to viewport bounds, so anchored units and viewport units must have the same scale.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (m_movementType == MovementType::Unrestricted || !m_content)
        return offset;
    const Bounds v = ViewBounds();
    const Bounds c = ContentBounds();
    if (m_horizontal) {
        const float min = c.min.x + delta.x, max = c.max.x + delta.x;
        if (min > v.min.x) {
            offset.x = v.min.x - min;
        } else if (max < v.max.x) {
            offset.x = v.max.x - max;
        }
    }
    if (m_vertical) {
        const float min = c.min.y + delta.y, max = c.max.y + delta.y;
        if (max < v.max.y) {
            offset.y = v.max.y - max;
        } else if (min > v.min.y) {
            offset.y = v.min.y - min;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    if (!m_content)
        return;
    const Vector2 current = m_content->Rect().AnchoredPosition();
    if (!m_horizontal)
        p.x = current.x;
    if (!m_vertical)
        p.y = current.y;
    m_content->Rect().SetAnchoredPosition(p);
    NotifyIfMoved();
}

float ScrollRect::HorizontalNormalizedPosition() const {
    const Bounds v = ViewBounds();
    const Bounds c = ContentBounds();
    const float hidden = c.Size().x - v.Size().x;
    if (hidden <= 0.001f)
        return v.min.x > c.min.x ? 1.0f : 0.0f;
    return (v.min.x - c.min.x) / hidden;
}

// Divides the length hidden below the view by the whole hidden length: content from -150 to 450 in
// a view from 0 to 300 gives 150 / 300 = 0.5. With nothing hidden there is no range to divide by,
// so the answer is 0 or 1.
float ScrollRect::VerticalNormalizedPosition() const {
    const Bounds v = ViewBounds();
    const Bounds c = ContentBounds();
    const float hidden = c.Size().y - v.Size().y;
    if (hidden <= 0.001f)
        return v.min.y > c.min.y ? 1.0f : 0.0f;
    return (v.min.y - c.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

// Works the normalised position backwards: with 300 hidden, value 1 puts the content's lower edge
// 300 below the view's. The value is not clamped, and the axis moves even when scrolling along it
// is switched off.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
    if (!m_content)
        return;
    const Bounds v = ViewBounds();
    const Bounds c = ContentBounds();
    const float hidden = Get(c.Size(), axis) - Get(v.Size(), axis);
    const float targetMin = Get(v.min, axis) - value * hidden;
    const float move = targetMin - Get(c.min, axis);
    if (std::fabs(move) > 0.0001f) {
        Vector2 p = m_content->Rect().AnchoredPosition();
        Set(p, axis, Get(p, axis) + move);
        m_content->Rect().SetAnchoredPosition(p);
    }
    // Leftover inertia would carry the content away from the position just set.
    Set(m_velocity, axis, 0.0f);
    NotifyIfMoved();
}

Vector2 ScrollRect::LocalCursor(const PointerEventData& e) const {
    const Vector3 l =
        Viewport()->Rect().InverseTransformPoint({e.worldPosition.x, e.worldPosition.y, 0});
    return {l.x, l.y};
}

void ScrollRect::UpdateScrollbar() {
    if (!m_verticalBar || !m_content)
        return;
    const Bounds v = ViewBounds();
    const Bounds c = ContentBounds();
    m_updatingBar = true;
    if (c.Size().y > 0)
        m_verticalBar->SetSize(std::clamp(v.Size().y / c.Size().y, 0.0f, 1.0f));
    m_verticalBar->SetValueWithoutNotify(VerticalNormalizedPosition());
    m_updatingBar = false;
}

void ScrollRect::NotifyIfMoved() {
    if (!m_content)
        return;
    const Vector2 p = m_content->Rect().AnchoredPosition();
    if (p == m_lastNotified)
        return;
    // Stored before the listeners run, so a listener that scrolls again is compared with this
    // position.
    m_lastNotified = p;
    UpdateScrollbar();
    m_onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::Update() {
    if (!m_content)
        return;
    const float dt = FrameTime::UnscaledDeltaTime();
    if (dt > 0.0f) {
        const Vector2 offset = CalculateOffset({});
        if (!m_dragging &&
            (offset.x != 0 || offset.y != 0 || m_velocity.x != 0 || m_velocity.y != 0)) {
            Vector2 position = m_content->Rect().AnchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                // The spring acts only on an axis that is out of bounds, and works even with
                // inertia off.
                if (m_movementType == MovementType::Elastic && Get(offset, axis) != 0) {
                    float speed = Get(m_velocity, axis);
                    const float current = Get(position, axis);
                    Set(position, axis,
                        SmoothDamp(current, current + Get(offset, axis), speed, m_elasticity, dt));
                    if (std::fabs(speed) < 1.0f)
                        speed = 0.0f;
                    Set(m_velocity, axis, speed);
                } else if (m_inertia) {
                    // Raising the rate to dt makes the slowdown independent of frame rate: at
                    // 0.135, a speed of 1000 falls to 135 after one second.
                    float speed = Get(m_velocity, axis) * std::pow(m_decelerationRate, dt);
                    if (std::fabs(speed) < 1.0f)
                        speed = 0.0f;
                    Set(m_velocity, axis, speed);
                    Set(position, axis, Get(position, axis) + speed * dt);
                } else {
                    Set(m_velocity, axis, 0.0f);
                }
            }
            // Inertia may have carried the content past an end in this step, so the tentative move
            // is corrected before it is applied.
            if (m_movementType == MovementType::Clamped) {
                position =
                    position + CalculateOffset(position - m_content->Rect().AnchoredPosition());
            }
            SetContentAnchoredPosition(position);
        }
        if (m_dragging && m_inertia) {
            const Vector2 p = m_content->Rect().AnchoredPosition();
            const Vector2 newVelocity = (p - m_prevPosition) * (1.0f / dt);
            // A frame of 0.02 s takes in 20% of the newest speed, so one jerky frame does not
            // decide the release speed.
            const float t = std::min(1.0f, dt * 10.0f);
            m_velocity = m_velocity + (newVelocity - m_velocity) * t;
        }
    }
    // Must follow the velocity estimate, which needs the position from the previous update.
    m_prevPosition = m_content->Rect().AnchoredPosition();
    NotifyIfMoved();
    // The content may have grown or shrunk without moving; the bar's size follows it.
    UpdateScrollbar();
}

// The hook and the listener capture this object, so they must be removed before it goes.
void ScrollRect::OnDestroy() {
    if (m_barHook)
        Node::RemoveDestroyHook(m_barHook);
    if (m_verticalBar)
        m_verticalBar->OnValueChanged().Remove(m_barListener);
}

// A drag cut short here sends no end signal, since OnEndDrag then finds m_dragging false.
void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = {};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    m_velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !m_content)
        return;
    // OnDrag measures from these fixed points instead of adding up steps, so damping in one event
    // does not build up in the next.
    m_pointerStartLocal = LocalCursor(e);
    m_contentStartPosition = m_content->Rect().AnchoredPosition();
    m_dragging = true;
    m_onBeginDrag.Invoke();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!m_dragging || !m_content)
        return;
    const Vector2 delta = LocalCursor(e) - m_pointerStartLocal;
    Vector2 position = m_contentStartPosition + delta;
    const Vector2 offset = CalculateOffset(position - m_content->Rect().AnchoredPosition());
    position = position + offset;
    // The position now sits exactly at the end, and elastic mode gives back part of the overshoot:
    // pulled 50 too far in a view of 100, the content shows about 21.6 past its end.
    if (m_movementType == MovementType::Elastic) {
        const Bounds v = ViewBounds();
        if (offset.x != 0)
            position.x -= RubberDelta(offset.x, v.Size().x);
        if (offset.y != 0)
            position.y -= RubberDelta(offset.y, v.Size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    if (!m_dragging)
        return;
    m_dragging = false;
    m_onEndDrag.Invoke();
}

void ScrollRect::OnPointerDown(PointerEventData&) {
    m_onPointerDown.Invoke();
}

void ScrollRect::OnScroll(PointerEventData&, Vector2 amount) {
    if (!m_content)
        return;
    // A positive y amount lowers the content and reveals what is above: 1 at sensitivity 40 moves
    // it by -40. Unlike a drag, the wheel stops at the ends in elastic mode too.
    Vector2 delta{amount.x * m_scrollSensitivity, -amount.y * m_scrollSensitivity};
    if (!m_horizontal)
        delta.x = 0;
    if (!m_vertical)
        delta.y = 0;
    Vector2 position = m_content->Rect().AnchoredPosition() + delta;
    if (m_movementType == MovementType::Clamped || m_movementType == MovementType::Elastic) {
        position = position + CalculateOffset(position - m_content->Rect().AnchoredPosition());
    }
    SetContentAnchoredPosition(position);
}

}  // namespace fog
