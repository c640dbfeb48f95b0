#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Vector3.h"
#include "platform/math/Geometry.h"

namespace fog {

class App;
class Node;

// Drives an app's screens from a test: finds nodes by path from the canvas root, taps and
// drags them through the real pointer path (hit testing included), advances frames with a
// fixed frame time, reads texts.
class UiTestDriver {
public:
    explicit UiTestDriver(App& app, double frameSeconds = 1.0 / 60.0)
        : m_app(app), m_frame(frameSeconds) {}

    // "Gallery/Scroll/Content/Button" below the canvas root; nullptr when absent.
    Node* Find(std::string_view path) const;
    // Window pixel of a node's rectangle centre.
    Vector2 PixelOf(const Node& node) const;
    // Presses and releases at the node's centre, then runs one frame. False when the node is
    // absent, inactive or something else is hit there.
    bool Tap(std::string_view path);
    bool Tap(const Node& node);
    // Presses and releases at a world point, then runs one frame.
    void TapWorld(Vector2 world);
    // Presses at a window pixel, holds it for `frames` frames, releases, then runs one frame.
    void PressPixel(Vector2 pixel, int frames);
    // Window pixel of a world point.
    Vector2 PixelOfWorld(Vector2 world) const;
    // Presses at the node's centre, moves by `delta` canvas units (y up) over `frames` frames,
    // releases, then runs one frame.
    void Drag(const Node& node, Vector2 delta, int frames = 10);
    // A pointer drag between two window pixels over `frames` frames (swipes), then one frame.
    void Swipe(Vector2 fromPixel, Vector2 toPixel, int frames = 6);
    // The device back key (Escape), seen by the screens in the next frame, which runs.
    void PressBack();
    // The accelerometer reading from the next frame on (nullopt: the device's own again).
    void SetAcceleration(std::optional<Vector3> a);
    void Frames(int count);
    void Seconds(double seconds);
    // The string of the Text on the node at `path` (empty when none).
    std::string TextOf(std::string_view path) const;

private:
    App& m_app;
    double m_frame;
};

}  // namespace fog
