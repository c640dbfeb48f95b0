#pragma once

#include "platform/input/PointerEventData.h"
#include "platform/math/Affine2.h"
#include "platform/math/Geometry.h"

namespace fog {

class Node;

// Turns one pointer's presses, moves and releases (window pixels) into widget events on a
// tree. The hit is the topmost raycast-target graphic under the pointer: later siblings and
// children before their parents; a rect mask hides the part of its subtree outside it; a
// canvas group that does not block raycasts lets hits through its subtree. Each event goes to
// the nearest node, from the hit upwards, with a handler for it. A press that moves further
// than the drag threshold becomes a drag and is no longer a click.
class EventSystem {
public:
    static constexpr float kDragThresholdUnits = 10.0f;  // canvas units

    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;
    void SetRoot(Node* root) { m_root = root; }
    // Pixel → world map of the renderer (and pixels per canvas unit for the threshold).
    void SetPixelToWorld(const Affine2& pixelToWorld, float pixelsPerUnit) {
        m_pixelToWorld = pixelToWorld;
        m_pixelsPerUnit = pixelsPerUnit;
    }

    void PointerDown(Vector2 pixel);
    void PointerMove(Vector2 pixel);
    void PointerUp(Vector2 pixel);
    void Wheel(Vector2 pixel, Vector2 amount);
    bool IsPressed() const { return m_pressed; }
    // Drops the current press without events (the window lost focus, a scene change).
    void Cancel();

    // The topmost raycast target under a world point, or nullptr.
    Node* Raycast(Vector2 world) const;
    Vector2 PixelToWorld(Vector2 pixel) const { return m_pixelToWorld.Apply(pixel); }
    const Affine2& PixelToWorldMap() const { return m_pixelToWorld; }
    // Window pixels per canvas unit.
    float PixelsPerUnit() const { return m_pixelsPerUnit; }

    // The event system of the running app (set by the app; tests may set their own).
    static EventSystem* Current();
    static void SetCurrent(EventSystem* system);

private:
    Node* m_root = nullptr;
    Affine2 m_pixelToWorld{};
    float m_pixelsPerUnit = 1.0f;
    bool m_pressed = false;
    PointerEventData m_data;
    Node* m_clickNode = nullptr;
    Node* m_downNode = nullptr;
    int m_destroyHook = 0;
};

}  // namespace fog
