/*
 * Gathers SDL events into input state for one frame. BeginFrame clears the one-frame flags and the
 * motion, HandleEvent records each event, and EndEvents then works out the acceleration, which may
 * depend on the frame's total motion. Position, the held button and the shake key carry over
 * between frames.
 */
#include "platform/input/Input.h"

namespace fog {

void Input::BeginFrame() {
    s_back = false;
    s_down = false;
    s_up = false;
    s_motion = {};
}

void Input::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                s_back = true;
            if (e.key.keysym.sym == SDLK_s)
                s_shakeKey = true;
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_s)
                s_shakeKey = false;
            break;
        case SDL_MOUSEMOTION:
            s_position = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            // Several motion events can arrive in one frame, so relative moves add up while the
            // position keeps the latest.
            s_motion = s_motion + Vector2{static_cast<float>(e.motion.xrel),
                                          static_cast<float>(e.motion.yrel)};
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                s_position = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
                s_pressPosition = s_position;
                s_down = true;
                s_held = true;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                s_position = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
                // Down and up are separate flags, so a press and release within one frame leave
                // both set and s_held false.
                s_up = true;
                s_held = false;
            }
            break;
        default:
            break;
    }
}

void Input::EndEvents() {
    // The first source present wins: the override, the sensor, then mouse motion while the S key
    // is held. Otherwise the acceleration is zero.
    if (s_override) {
        s_acceleration = *s_override;
    } else if (s_sensor) {
        float data[3] = {0, 0, 0};
        // SDL gives m/s², so dividing by standard gravity yields multiples of g. If the read
        // fails, the previous value stays.
        if (SDL_SensorGetData(s_sensor, data, 3) == 0) {
            s_acceleration = {data[0] / SDL_STANDARD_GRAVITY, data[1] / SDL_STANDARD_GRAVITY,
                              data[2] / SDL_STANDARD_GRAVITY};
        }
    } else if (s_shakeKey) {
        // Moving 80 pixels right in a frame gives x = 2. Y is negated because window y grows
        // downwards.
        s_acceleration = {s_motion.x / 40.0f, -s_motion.y / 40.0f, 0.0f};
    } else {
        s_acceleration = {};
    }
}

void Input::Vibrate(int milliseconds) {
    // The device is opened once, on the first call. A failure is remembered too, so later calls do
    // nothing.
    static SDL_Haptic* haptic = [] {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1)
            return static_cast<SDL_Haptic*>(nullptr);
        SDL_Haptic* h = SDL_HapticOpen(0);
        if (h && SDL_HapticRumbleInit(h) != 0) {
            SDL_HapticClose(h);
            h = nullptr;
        }
        return h;
    }();
    if (haptic)
        SDL_HapticRumblePlay(haptic, 0.75f, static_cast<Uint32>(milliseconds));
}

void Input::OpenSensor() {
    // Keeps a sensor that is already open, so repeated calls do not take a second handle.
    if (s_sensor)
        return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            s_sensor = SDL_SensorOpen(i);
            return;
        }
    }
}

void Input::CloseSensor() {
    if (s_sensor)
        SDL_SensorClose(s_sensor);
    // Cleared so that EndEvents stops reading the sensor and OpenSensor can open one again.
    s_sensor = nullptr;
}

}  // namespace fog
