#pragma once

#include "platform/input/PointerHandlers.h"
#include "platform/scene/Component.h"
#include "platform/scene/Signal.h"

namespace fog {

class Node;

enum class ScrollbarDirection { BottomToTop, TopToBottom, LeftToRight, RightToLeft };

// A bar with a handle. For a vertical scroll view the value is 1 at the top and 0 at the
// bottom (bottom-to-top, the default). Dragging the handle or pressing the bar moves the value.
class Scrollbar : public Component,
                  public IPointerDownHandler,
                  public IBeginDragHandler,
                  public IDragHandler {
public:
    float Value() const { return m_value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float Size() const { return m_size; }
    void SetSize(float size);
    void SetDirection(ScrollbarDirection d);
    void SetHandle(Node* handle);
    Signal<float>& OnValueChanged() { return m_onValueChanged; }

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override {}
    void OnDrag(PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void ValueFromPointer(const PointerEventData& e);
    bool IsVertical() const {
        return m_direction == ScrollbarDirection::BottomToTop ||
               m_direction == ScrollbarDirection::TopToBottom;
    }

    float m_value = 1.0f;
    float m_size = 0.2f;
    ScrollbarDirection m_direction = ScrollbarDirection::BottomToTop;
    Node* m_handle = nullptr;
    Signal<float> m_onValueChanged;
};

}  // namespace fog
