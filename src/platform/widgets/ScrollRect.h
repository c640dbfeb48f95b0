#pragma once

#include "platform/input/PointerHandlers.h"
#include "platform/input/ScrollHandler.h"
#include "platform/scene/Component.h"
#include "platform/scene/Signal.h"

namespace fog {

class Node;
class Scrollbar;

enum class MovementType { Unrestricted, Elastic, Clamped };

// A scroll view: the content node moves inside the viewport (the scroll view's own node unless
// set) when dragged, keeps moving with inertia after release and springs back when pulled past
// its ends (elastic). The normalised position is 0 at the bottom/left and 1 at the top/right
// of the scrollable range; a content no taller than the viewport reads 1 when its bottom is
// above the viewport's, 0 otherwise. Runs on unscaled time.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IPointerDownHandler,
                   public IScrollHandler {
public:
    Node* Content() const { return m_content; }
    void SetContent(Node* content) { m_content = content; }
    Node* Viewport() const;
    void SetViewport(Node* viewport) { m_viewport = viewport; }
    bool Horizontal() const { return m_horizontal; }
    void SetHorizontal(bool on) { m_horizontal = on; }
    bool Vertical() const { return m_vertical; }
    void SetVertical(bool on) { m_vertical = on; }
    void SetMovementType(MovementType type) { m_movementType = type; }
    void SetElasticity(float seconds) { m_elasticity = seconds; }
    void SetInertia(bool on) { m_inertia = on; }
    void SetDecelerationRate(float rate) { m_decelerationRate = rate; }
    void SetScrollSensitivity(float units) { m_scrollSensitivity = units; }
    void SetVerticalScrollbar(Scrollbar* bar);
    Scrollbar* VerticalScrollbar() const { return m_verticalBar; }

    Vector2 NormalizedPosition() const {
        return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 p);
    float HorizontalNormalizedPosition() const;
    float VerticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

    Vector2 Velocity() const { return m_velocity; }
    void SetVelocity(Vector2 v) { m_velocity = v; }
    void StopMovement() { m_velocity = {}; }
    bool IsDragging() const { return m_dragging; }

    // Normalised position after every change.
    Signal<Vector2>& OnValueChanged() { return m_onValueChanged; }
    Signal<>& OnBeginDragSignal() { return m_onBeginDrag; }
    Signal<>& OnEndDragSignal() { return m_onEndDrag; }
    Signal<>& OnPointerDownSignal() { return m_onPointerDown; }

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnScroll(PointerEventData& e, Vector2 amount) override;

private:
    struct Bounds {
        Vector2 min;
        Vector2 max;
        Vector2 Size() const { return max - min; }
    };
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 p);
    void SetNormalizedAxis(float value, int axis);
    Vector2 LocalCursor(const PointerEventData& e) const;
    void UpdateScrollbar();
    void NotifyIfMoved();

    Node* m_content = nullptr;
    Node* m_viewport = nullptr;
    Scrollbar* m_verticalBar = nullptr;
    int m_barListener = 0;
    int m_barHook = 0;  // forgets the bar when its node is destroyed first
    bool m_horizontal = false;
    bool m_vertical = true;
    MovementType m_movementType = MovementType::Elastic;
    float m_elasticity = 0.1f;
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;
    float m_scrollSensitivity = 40.0f;

    Vector2 m_velocity{};
    bool m_dragging = false;
    Vector2 m_pointerStartLocal{};
    Vector2 m_contentStartPosition{};
    Vector2 m_prevPosition{};
    Vector2 m_lastNotified{-1e9f, -1e9f};
    bool m_updatingBar = false;

    Signal<Vector2> m_onValueChanged;
    Signal<> m_onBeginDrag;
    Signal<> m_onEndDrag;
    Signal<> m_onPointerDown;
};

}  // namespace fog
