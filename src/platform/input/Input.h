#pragma once

#include <SDL.h>

#include <optional>

#include "platform/base/Vector3.h"
#include "platform/math/Geometry.h"

namespace fog {

// The device input of the current frame, for the screens' services (back key, shakes,
// swipes). Pointer positions are window pixels (y down). The accelerometer reads in units of
// one standard gravity; without a sensor (the desktop), holding S while moving the mouse
// simulates it: each frame's mouse motion, 40 pixels per g, with y up.
class Input {
public:
    static bool BackPressed() { return s_back; }
    static bool PointerDown() { return s_down; }
    static bool PointerUp() { return s_up; }
    static bool PointerHeld() { return s_held; }
    static Vector2 PointerPosition() { return s_position; }
    // Where the current (or last) press began. A press and a move in the same frame leave the
    // pointer at the moved point; a drag's length is measured from here.
    static Vector2 PressPosition() { return s_pressPosition; }
    static Vector3 Acceleration() { return s_acceleration; }
    static bool HasAccelerometer() { return s_sensor != nullptr; }
    // Vibrates the device when it has a rumble device (a phone's vibrator); nothing otherwise.
    static void Vibrate(int milliseconds = 400);

    // --- the frame loop feeds these (the test driver sends window events through it)
    static void BeginFrame();
    static void HandleEvent(const SDL_Event& e);
    static void EndEvents();
    static void OpenSensor();
    static void CloseSensor();
    // Tests: the accelerometer reads this from the next frame on, whatever the device says;
    // nullopt gives the device back.
    static void OverrideAcceleration(std::optional<Vector3> a) { s_override = a; }

private:
    static inline bool s_back = false;
    static inline bool s_down = false;
    static inline bool s_up = false;
    static inline bool s_held = false;
    static inline Vector2 s_position{};
    static inline Vector2 s_pressPosition{};
    static inline Vector3 s_acceleration{};
    static inline SDL_Sensor* s_sensor = nullptr;
    static inline bool s_shakeKey = false;
    static inline Vector2 s_motion{};
    static inline std::optional<Vector3> s_override;
};

}  // namespace fog
