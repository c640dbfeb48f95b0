#include "platform/testing/UiTestDriver.h"

#include <cmath>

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

bool UiTestDriver::Tap(const Node& node) {
    if (!node.ActiveInHierarchy())
        return false;
    const Vector2 p = PixelOf(node);
    Node* hit = m_app.Events().Raycast(m_app.Events().PixelToWorld(p));
    if (!hit || !(hit == &node || hit->IsDescendantOf(&node)))
        return false;
    Input::SetPointer(p, true, false);
    m_app.Events().PointerDown(p);
    Input::SetPointer(p, false, true);
    m_app.Events().PointerUp(p);
    Frames(1);
    return true;
}

void UiTestDriver::TapWorld(Vector2 world) {
    const Vector2 p = m_app.Events().PixelToWorldMap().Inverse().Apply(world);
    Input::SetPointer(p, true, false);
    m_app.Events().PointerDown(p);
    Input::SetPointer(p, false, true);
    m_app.Events().PointerUp(p);
    Frames(1);
}

void UiTestDriver::Drag(const Node& node, Vector2 delta, int frames) {
    const Vector2 start = PixelOf(node);
    const float ppu = m_app.Events().PixelsPerUnit();
    const Vector2 pixelDelta{delta.x * ppu, -delta.y * ppu};
    m_app.Events().PointerDown(start);
    frames = frames < 1 ? 1 : frames;
    for (int i = 1; i <= frames; ++i) {
        const Vector2 p = start + pixelDelta * (static_cast<float>(i) / frames);
        m_app.Events().PointerMove(p);
        Frames(1);
    }
    m_app.Events().PointerUp(start + pixelDelta);
    Frames(1);
}

void UiTestDriver::Frames(int count) {
    for (int i = 0; i < count; ++i)
        m_app.Step(m_frame);
}

void UiTestDriver::Seconds(double seconds) {
    Frames(static_cast<int>(std::ceil(seconds / m_frame - 1e-9)));
}

std::string UiTestDriver::TextOf(std::string_view path) const {
    Node* n = Find(path);
    const Text* t = n ? n->GetComponent<Text>() : nullptr;
    return t ? t->GetText() : std::string{};
}

}  // namespace fog
