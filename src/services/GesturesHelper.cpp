/*
 * Follows one press from pointer down to pointer up and broadcasts the swipe between those two
 * points. Update stores the start in canvas units and hands both ends to CheckSwipe at release, so
 * the path between them does not matter.
 */
#include "services/GesturesHelper.h"

#include <cmath>

#include "core/EventNames.h"
#include "platform/base/Messenger.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"

namespace fog {

void GesturesHelper::SetGesturesOn(bool on) {
    m_bGesturesOn = on;
    // Forgets the press under way, so that switching gestures on again before the release does not
    // report half a swipe.
    if (!on)
        m_tracking = false;
}

Vector2 GesturesHelper::ToCanvas(Vector2 windowPixel) {
    // World space is canvas units ÷ 100 with y up; the map holds the window's scale.
    if (const EventSystem* events = EventSystem::Current()) {
        const Vector2 world = events->PixelToWorld(windowPixel);
        return {world.x * 100.0f, world.y * 100.0f};
    }
    // Without an event system the pixels stay unscaled; y is negated because CheckSwipe expects y
    // to grow upwards.
    return {windowPixel.x, -windowPixel.y};
}

void GesturesHelper::CheckSwipe(Vector2 from, Vector2 to) const {
    const float dx = std::fabs(to.x - from.x);
    const float dy = std::fabs(to.y - from.y);
    // With the default distances a move of (250, 220) reports right and up, while (250, 320)
    // reports only up, its drift being over 300.
    if (to.x < from.x && dx > MinCheckDistanceX)
        Messenger::Broadcast(EventNames::MSG_GESTURE_EVENT_LEFT);
    if (to.x > from.x && dx > MinCheckDistanceX && dy < MinCheckDistanceY)
        Messenger::Broadcast(EventNames::MSG_GESTURE_EVENT_RIGHT);
    if (to.y > from.y && dy > MinCheckDistanceX)
        Messenger::Broadcast(EventNames::MSG_GESTURE_EVENT_UP);
    if (to.y < from.y && dy > MinCheckDistanceX)
        Messenger::Broadcast(EventNames::MSG_GESTURE_EVENT_DOWN);
}

void GesturesHelper::Update() {
    if (!m_bGesturesOn)
        return;
    if (Input::PointerDown()) {
        m_lastPos = m_currentPos = ToCanvas(Input::PressPosition());
        m_tracking = true;
    }
    if (Input::PointerUp() && m_tracking) {
        m_currentPos = ToCanvas(Input::PointerPosition());
        CheckSwipe(m_lastPos, m_currentPos);
        m_lastPos = m_currentPos;
        m_tracking = false;
    }
}

}  // namespace fog
