/*
 * Finds the node under the pointer, climbs from it to handlers, and carries a press from down
 * through dragging to release. PointerDown picks the down, click and drag nodes, and the rest of
 * the press works from those nodes rather than from whatever lies under the pointer later. One
 * event record is kept for the whole press and reset when it starts and ends. A destroy hook
 * clears stored pointers as their nodes go.
 */
#include "platform/input/EventSystem.h"

#include "platform/input/PointerHandlers.h"
#include "platform/input/ScrollHandler.h"
#include "platform/render/PixelRects.h"
#include "platform/scene/Node.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectMask.h"

namespace fog {

namespace {

EventSystem* g_current = nullptr;

// Climbs from a node to the root and returns the first enabled component that implements T, with
// its node in `owner` if asked. An inactive node is passed over, but the climb goes on to its
// parents.
template <typename T>
T* FindHandler(Node* from, Node** owner = nullptr) {
    for (Node* n = from; n; n = n->Parent()) {
        if (!n->ActiveInHierarchy())
            continue;
        for (const auto& c : n->Components()) {
            if (!c->Enabled())
                continue;
            if (auto* h = dynamic_cast<T*>(c.get())) {
                if (owner)
                    *owner = n;
                return h;
            }
        }
    }
    return nullptr;
}

Node* RaycastNode(Node& node, Vector2 world) {
    if (!node.ActiveSelf())
        return nullptr;
    // Groups and masks are tested before the children because they rule out the whole subtree.
    // Returning nullptr here lets the caller go on to the siblings behind this node.
    for (const auto& c : node.Components()) {
        if (!c->Enabled())
            continue;
        if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get())) {
            if (!g->BlocksRaycasts())
                return nullptr;
        } else if (dynamic_cast<const RectMask*>(c.get())) {
            if (!node.Rect().ContainsWorldPoint(world))
                return nullptr;
        }
    }
    // Goes from the last child to the first, and only then to the node's own graphics, so the
    // first hit found is the topmost.
    for (std::size_t i = node.ChildCount(); i-- > 0;) {
        if (Node* hit = RaycastNode(*node.Child(i), world))
            return hit;
    }
    for (const auto& c : node.Components()) {
        if (!c->Enabled())
            continue;
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (g && g->RaycastTarget() && g->HitTest(world))
            return &node;
    }
    return nullptr;
}

}  // namespace

EventSystem::EventSystem() {
    // A press may outlive the nodes it touched; forget them when they go.
    m_destroyHook = Node::AddDestroyHook([this](Node* n) {
        if (n == m_downNode)
            m_downNode = nullptr;
        if (n == m_clickNode)
            m_clickNode = nullptr;
        if (n == m_data.dragNode)
            m_data.dragNode = nullptr;
        if (n == m_data.pressNode)
            m_data.pressNode = nullptr;
        if (n == m_root)
            m_root = nullptr;
    });
}

EventSystem::~EventSystem() {
    // The hook captures `this`, so it must not outlive the object.
    Node::RemoveDestroyHook(m_destroyHook);
    if (g_current == this)
        g_current = nullptr;
}

EventSystem* EventSystem::Current() {
    return g_current;
}
void EventSystem::SetCurrent(EventSystem* system) {
    g_current = system;
}

Node* EventSystem::Raycast(Vector2 world) const {
    return m_root ? RaycastNode(*m_root, world) : nullptr;
}

void EventSystem::PointerDown(Vector2 pixel) {
    // A second press without a release first ends the earlier one, so its handlers still get their
    // up and end-drag events.
    if (m_pressed)
        PointerUp(pixel);
    m_pressed = true;
    m_data = {};
    m_data.position = pixel;
    m_data.pressPosition = pixel;
    m_data.worldPosition = PixelToWorld(pixel);
    m_data.eligibleForClick = true;
    Node* hit = Raycast(m_data.worldPosition);
    if (!hit)
        return;
    Node* downNode = nullptr;
    if (auto* h = FindHandler<IPointerDownHandler>(hit, &downNode))
        h->OnPointerDown(m_data);
    // The click node is only recorded here; PointerUp compares it with the one under the release.
    m_clickNode = nullptr;
    FindHandler<IPointerClickHandler>(hit, &m_clickNode);
    m_data.pressNode = m_clickNode ? m_clickNode : downNode;
    Node* dragNode = nullptr;
    if (FindHandler<IDragHandler>(hit, &dragNode)) {
        m_data.dragNode = dragNode;
        // Tells each component on the drag node that implements the interface, not just the first,
        // and does not climb to parents.
        for (const auto& c : dragNode->Components()) {
            if (auto* init = dynamic_cast<IInitializePotentialDragHandler*>(c.get())) {
                init->OnInitializePotentialDrag(m_data);
            }
        }
    }
    // Up events go to the down handler's node, so keep it as the press owner too.
    if (downNode && !m_data.pressNode)
        m_data.pressNode = downNode;
    m_downNode = downNode;
}

void EventSystem::PointerMove(Vector2 pixel) {
    if (!m_pressed)
        return;
    // The delta runs from the previous position, so it must be taken before the position is
    // overwritten.
    m_data.delta = pixel - m_data.position;
    m_data.position = pixel;
    m_data.worldPosition = PixelToWorld(pixel);
    if (!m_data.dragging && m_data.dragNode) {
        // The threshold scales with the display: at 2 pixels per unit, 10 units are 20 pixels.
        // Distance is measured from the press point, so many small moves add up to a drag.
        const float threshold = kDragThresholdUnits * m_pixelsPerUnit;
        if ((pixel - m_data.pressPosition).Length() >= threshold) {
            m_data.dragging = true;
            m_data.eligibleForClick = false;
            if (auto* h = FindHandler<IBeginDragHandler>(m_data.dragNode))
                h->OnBeginDrag(m_data);
        }
    }
    // Not an else branch: the move that begins the drag also delivers the first OnDrag.
    if (m_data.dragging && m_data.dragNode) {
        if (auto* h = FindHandler<IDragHandler>(m_data.dragNode))
            h->OnDrag(m_data);
    }
}

void EventSystem::PointerUp(Vector2 pixel) {
    if (!m_pressed)
        return;
    // A last move is handled first, so a release far from the previous position can still begin a
    // drag and rule out the click.
    PointerMove(pixel);
    m_pressed = false;
    m_data.position = pixel;
    m_data.worldPosition = PixelToWorld(pixel);
    if (m_downNode && !m_downNode->IsDestroyed()) {
        if (auto* h = FindHandler<IPointerUpHandler>(m_downNode))
            h->OnPointerUp(m_data);
    }
    if (m_data.eligibleForClick && m_clickNode && !m_clickNode->IsDestroyed()) {
        Node* hit = Raycast(m_data.worldPosition);
        Node* clickNow = nullptr;
        if (hit)
            FindHandler<IPointerClickHandler>(hit, &clickNow);
        // The release must lead to the same click node as the press. Pressing one child of a
        // button and releasing on another still clicks, since both climb to the button.
        if (clickNow == m_clickNode) {
            if (auto* h = FindHandler<IPointerClickHandler>(m_clickNode))
                h->OnPointerClick(m_data);
        }
    }
    // Runs after the up event. Starting the drag cleared eligibleForClick, so a drag ends here
    // without a click.
    if (m_data.dragging && m_data.dragNode && !m_data.dragNode->IsDestroyed()) {
        if (auto* h = FindHandler<IEndDragHandler>(m_data.dragNode))
            h->OnEndDrag(m_data);
    }
    m_data = {};
    m_clickNode = nullptr;
    m_downNode = nullptr;
}

void EventSystem::Wheel(Vector2 pixel, Vector2 amount) {
    // Uses its own event record, so scrolling leaves a press in progress untouched.
    PointerEventData data;
    data.position = pixel;
    data.worldPosition = PixelToWorld(pixel);
    Node* hit = Raycast(data.worldPosition);
    if (!hit)
        return;
    if (auto* h = FindHandler<IScrollHandler>(hit))
        h->OnScroll(data, amount);
}

void EventSystem::Cancel() {
    // With this false, later moves and the release do nothing until the next PointerDown.
    m_pressed = false;
    m_data = {};
    m_clickNode = nullptr;
    m_downNode = nullptr;
}

}  // namespace fog
