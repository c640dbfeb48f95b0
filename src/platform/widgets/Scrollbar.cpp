/*
 * Keeps a value and a handle size, both from 0 to 1, and places the handle through its anchors.
 * Pointer input is converted to a value and goes through Set, which redraws the handle and signals
 * only real changes. The owner can write the value silently, which avoids a feedback loop.
 */
#include "platform/widgets/Scrollbar.h"

#include <algorithm>

#include "platform/scene/Node.h"

namespace fog {

void Scrollbar::SetValue(float v) {
    Set(v, true);
}
void Scrollbar::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Scrollbar::Set(float v, bool notify) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == m_value)
        return;
    m_value = v;
    UpdateVisuals();
    if (notify)
        m_onValueChanged.Invoke(m_value);
}

void Scrollbar::SetSize(float size) {
    m_size = std::clamp(size, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetDirection(ScrollbarDirection d) {
    m_direction = d;
    UpdateVisuals();
}

void Scrollbar::SetHandle(Node* handle) {
    m_handle = handle;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    if (!m_handle)
        return;
    const bool reversed = m_direction == ScrollbarDirection::TopToBottom ||
                          m_direction == ScrollbarDirection::RightToLeft;
    const float v = reversed ? 1.0f - m_value : m_value;
    // The handle travels only over the part it does not cover: value 0.5 with size 0.2 spans 0.4
    // to 0.6.
    const float lo = v * (1.0f - m_size);
    const float hi = lo + m_size;
    RectTransform& r = m_handle->Rect();
    if (IsVertical()) {
        r.SetAnchors({0, lo}, {1, hi});
    } else {
        r.SetAnchors({lo, 0}, {hi, 1});
    }
    // With no extra size or shift, the handle fills its anchors exactly.
    r.SetSizeDelta({0, 0});
    r.SetAnchoredPosition({0, 0});
}

void Scrollbar::ValueFromPointer(const PointerEventData& e) {
    const fog::Rect local = Rect().LocalRect();
    const Vector3 p = Rect().InverseTransformPoint({e.worldPosition.x, e.worldPosition.y, 0});
    float t = 0.0f;
    if (IsVertical()) {
        // Centres the handle on the pointer: on a bar 100 high with size 0.2, a press 50 up gives
        // (50 - 10) / 80 = 0.5. A full-size handle has no range, and Set clamps presses near the
        // ends.
        const float range = local.height * (1.0f - m_size);
        t = range > 0 ? (p.y - local.y - local.height * m_size * 0.5f) / range : 0.0f;
    } else {
        const float range = local.width * (1.0f - m_size);
        t = range > 0 ? (p.x - local.x - local.width * m_size * 0.5f) / range : 0.0f;
    }
    const bool reversed = m_direction == ScrollbarDirection::TopToBottom ||
                          m_direction == ScrollbarDirection::RightToLeft;
    SetValue(reversed ? 1.0f - t : t);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    ValueFromPointer(e);
}
void Scrollbar::OnDrag(PointerEventData& e) {
    ValueFromPointer(e);
}

}  // namespace fog
