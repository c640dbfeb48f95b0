#pragma once

#include <functional>

#include "platform/scene/Component.h"

namespace fog {

// The device's back key and, while a shake conversation waits, its shakes. The screens are
// reached through hooks that the game layer sets; an unset hook means that part of the game is
// not there yet, and the key does nothing.
//
// Back: the platform input's back key (Escape on the desktop, the phone's back button). When a
// sub-view is showing (a chat window, an article or a section) `goBack` runs; otherwise
// `requestQuit` (on a phone the host decides; on the desktop it opens the quit window).
//
// Shake: the accelerometer in units of one standard gravity; an increase of x or y by more than
// 1.0 between two frames is a shake: the device vibrates and MSG_SHAKE_EVENT(true) is broadcast.
// On the desktop hold S and move the mouse fast (40 pixels per g in one frame, y up). A driver
// that shakes without a device goes through the same reading: send SDL_KEYDOWN S, one
// SDL_MOUSEMOTION with xrel = 80, run a frame, then SDL_KEYUP S (or, from a test,
// UiTestDriver::SetAcceleration({2, 0, 0}) for one frame, then {0, 0, 0}).
class DeviceController : public Component {
public:
    static inline DeviceController* instance = nullptr;
    static constexpr float kShakeChange = 1.0f;

    DeviceController();
    ~DeviceController() override;

    std::function<bool()> isSubViewShowing;
    std::function<void()> goBack;
    std::function<void()> requestQuit;
    // Whether a shake conversation waits (the event scheduler's IsCanShake).
    std::function<bool()> isCanShake;

    void Update() override;

private:
    void HandleBack();
    void SampleShake();

    float m_lastX = 0.0f;
    float m_lastY = 0.0f;
    float m_changeX = 0.0f;
    float m_changeY = 0.0f;
};

}  // namespace fog
