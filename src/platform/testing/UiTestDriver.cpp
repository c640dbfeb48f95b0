/*
 * Turns a test's gestures into SDL events and steps the app so that they are handled. Targets are
 * worked out in window pixels through the inverse of the event system's pixel-to-world map, and
 * the events wait in SDL's queue until Frames runs. Each gesture therefore ends with a frame, so
 * the caller can look at the result at once.
 */
#include "platform/testing/UiTestDriver.h"

#include <cmath>

#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/runtime/App.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Text.h"

namespace fog {

Node* UiTestDriver::Find(std::string_view path) const {
    return m_app.Root().Find(path);
}

Vector2 UiTestDriver::PixelOf(const Node& node) const {
    const fog::Rect r = node.Rect().LocalRect();
    const Vector3 world = node.Rect().TransformPoint({r.Center().x, r.Center().y, 0});
    const Affine2 toPixel = m_app.Events().PixelToWorldMap().Inverse();
    return toPixel.Apply({world.x, world.y});
}

bool UiTestDriver::Tap(std::string_view path) {
    Node* n = Find(path);
    return n && Tap(*n);
}

namespace {

// The pointer goes in as window events, so the frame loop hands it to the event system and to
// the device input that the screens' services read, as a real mouse would.
void PushButton(Uint32 type, Vector2 p) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(std::lround(p.x));
    e.button.y = static_cast<Sint32>(std::lround(p.y));
    SDL_PushEvent(&e);
}

void PushMotion(Vector2 p, Vector2 previous) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = static_cast<Sint32>(std::lround(p.x));
    e.motion.y = static_cast<Sint32>(std::lround(p.y));
    // The difference of two rounded positions, not a rounded difference, so the steps add up to
    // the distance travelled: positions 0, 0.4, 0.8 and 1.2 become 0, 0, 1 and 1, with steps 0, 1
    // and 0.
    e.motion.xrel = e.motion.x - static_cast<Sint32>(std::lround(previous.x));
    e.motion.yrel = e.motion.y - static_cast<Sint32>(std::lround(previous.y));
    SDL_PushEvent(&e);
}

}  // namespace

bool UiTestDriver::Tap(const Node& node) {
    if (!node.ActiveInHierarchy())
        return false;
    const Vector2 p = PixelOf(node);
    // The hit test runs before anything is pushed. A hit on a descendant counts, such as a label
    // inside a button; a node lying on top makes the tap fail with no event sent.
    Node* hit = m_app.Events().Raycast(m_app.Events().PixelToWorld(p));
    if (!hit || !(hit == &node || hit->IsDescendantOf(&node)))
        return false;
    PushButton(SDL_MOUSEBUTTONDOWN, p);
    PushButton(SDL_MOUSEBUTTONUP, p);
    Frames(1);
    return true;
}

void UiTestDriver::TapWorld(Vector2 world) {
    // No hit test here: the tap goes to whatever lies at the point.
    const Vector2 p = m_app.Events().PixelToWorldMap().Inverse().Apply(world);
    PushButton(SDL_MOUSEBUTTONDOWN, p);
    PushButton(SDL_MOUSEBUTTONUP, p);
    Frames(1);
}

void UiTestDriver::PressPixel(Vector2 pixel, int frames) {
    PushButton(SDL_MOUSEBUTTONDOWN, pixel);
    // At least one frame separates press and release, even for a count of 0 or less.
    Frames(frames < 1 ? 1 : frames);
    PushButton(SDL_MOUSEBUTTONUP, pixel);
    Frames(1);
}

Vector2 UiTestDriver::PixelOfWorld(Vector2 world) const {
    return m_app.Events().PixelToWorldMap().Inverse().Apply(world);
}

void UiTestDriver::Drag(const Node& node, Vector2 delta, int frames) {
    const Vector2 start = PixelOf(node);
    const float ppu = m_app.Events().PixelsPerUnit();
    // Canvas y points up and window y down: at 2 pixels per unit, a delta of (10, 20) becomes (20,
    // -40) pixels.
    const Vector2 pixelDelta{delta.x * ppu, -delta.y * ppu};
    PushButton(SDL_MOUSEBUTTONDOWN, start);
    frames = frames < 1 ? 1 : frames;
    Vector2 previous = start;
    for (int i = 1; i <= frames; ++i) {
        // Each point is taken from the start and not from the one before, so rounding does not
        // build up and the last motion lands where the button is released. 100 pixels over 10
        // frames gives 10, 20 and so on to 100.
        const Vector2 p = start + pixelDelta * (static_cast<float>(i) / frames);
        PushMotion(p, previous);
        previous = p;
        Frames(1);
    }
    PushButton(SDL_MOUSEBUTTONUP, start + pixelDelta);
    Frames(1);
}

void UiTestDriver::Swipe(Vector2 fromPixel, Vector2 toPixel, int frames) {
    PushButton(SDL_MOUSEBUTTONDOWN, fromPixel);
    frames = frames < 1 ? 1 : frames;
    Vector2 previous = fromPixel;
    for (int i = 1; i <= frames; ++i) {
        const Vector2 p = fromPixel + (toPixel - fromPixel) * (static_cast<float>(i) / frames);
        PushMotion(p, previous);
        previous = p;
        Frames(1);
    }
    PushButton(SDL_MOUSEBUTTONUP, toPixel);
    Frames(1);
}

void UiTestDriver::PressBack() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    Frames(1);
}

void UiTestDriver::SetAcceleration(std::optional<Vector3> a) {
    // Runs no frame itself, unlike the gestures.
    Input::OverrideAcceleration(a);
}

void UiTestDriver::Frames(int count) {
    for (int i = 0; i < count; ++i)
        m_app.Step(m_frame);
}

void UiTestDriver::Seconds(double seconds) {
    // Rounds up to whole frames. The small subtraction keeps a quotient just above a whole number
    // from adding a frame: at 1/60 second a frame, 0.5 seconds runs 30 frames and 0.51 runs 31.
    Frames(static_cast<int>(std::ceil(seconds / m_frame - 1e-9)));
}

std::string UiTestDriver::TextOf(std::string_view path) const {
    Node* n = Find(path);
    const Text* t = n ? n->GetComponent<Text>() : nullptr;
    return t ? t->GetText() : std::string{};
}

}  // namespace fog
