#pragma once

#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

namespace fog {

// Turns a swipe of the primary pointer into MSG_GESTURE_EVENT_LEFT/RIGHT/UP/DOWN. Positions are
// canvas units with y up (the canvas is 720 units wide whatever the window's size), so "up" is
// the finger moving up the screen. Left: more than MinCheckDistanceX leftwards; right: more than
// MinCheckDistanceX rightwards with less than MinCheckDistanceY of vertical drift; up and down:
// more than MinCheckDistanceX vertically. A diagonal swipe can report two directions.
class GesturesHelper : public Component {
public:
    static constexpr float kDefaultMinX = 200.0f;
    static constexpr float kDefaultMinY = 300.0f;

    float MinCheckDistanceX = kDefaultMinX;
    float MinCheckDistanceY = kDefaultMinY;

    // Swipes are reported only while on; the screens switch it.
    void SetGesturesOn(bool on);
    bool GesturesOn() const { return m_bGesturesOn; }

    // Broadcasts the events of a swipe between two canvas points.
    void CheckSwipe(Vector2 from, Vector2 to) const;
    void Update() override;

private:
    static Vector2 ToCanvas(Vector2 windowPixel);

    Vector2 m_lastPos{};
    Vector2 m_currentPos{};
    bool m_tracking = false;
    bool m_bGesturesOn = true;
};

}  // namespace fog
