/*
 * Keeps the scene tree, in which parents own children and m_parent is a plain back pointer.
 * Switching, attaching, reparenting and destroying lead to SyncComponentLife, which compares the
 * state a component should have with m_live and calls OnEnable or OnDisable on a difference.
 * Destroy moves a node from its parent to the graveyard, and FlushDestroyed frees it later. The
 * graveyard, the destroy hooks and the stack of awake batches are shared by the whole process and
 * take no lock, so tree calls belong on one thread.
 */
#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include "platform/scene/Invalidation.h"

namespace fog {

namespace {

std::vector<std::unique_ptr<Node>>& Graveyard() {
    static std::vector<std::unique_ptr<Node>> graveyard;
    return graveyard;
}

std::map<int, std::function<void(Node*)>>& DestroyHooks() {
    static std::map<int, std::function<void(Node*)>> hooks;
    return hooks;
}

int g_nextHookId = 1;

}  // namespace

// The rect keeps a reference to this node, so a node must keep its address for life; only the
// unique_ptr that owns it moves.
Node::Node(std::string name) : m_name(std::move(name)), m_rect(*this) {}

Node::~Node() {
    // Children first, so that a component's OnDestroy still sees its parent. The node's own
    // components then go in the reverse of the order they were added, as members of a class
    // do: a view added after a widget it listens to unhooks itself while that widget lives.
    m_children.clear();
    // OnDestroy runs on every component before the first is freed, so a component can still reach
    // its siblings there.
    for (auto it = m_components.rbegin(); it != m_components.rend(); ++it)
        (*it)->OnDestroy();
    // A vector does not promise the order in which it destroys its elements; popping from the back
    // fixes it.
    while (!m_components.empty())
        m_components.pop_back();
}

Node* Node::CreateChild(std::string name) {
    auto child = std::make_unique<Node>(std::move(name));
    Node* raw = child.get();
    raw->m_parent = this;
    m_children.push_back(std::move(child));
    Invalidation::TransformChanged();
    Invalidation::LayoutChanged();
    return raw;
}

Node* Node::Child(std::size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

std::vector<Node*> Node::Children() const {
    std::vector<Node*> out;
    out.reserve(m_children.size());
    for (const auto& c : m_children)
        out.push_back(c.get());
    return out;
}

// Hands the ownership of this node to the caller. For a tree root out stays as it was, because no
// parent holds it; Destroy relies on that.
void Node::DetachFromParent(std::unique_ptr<Node>& out) {
    if (!m_parent)
        return;
    auto& siblings = m_parent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Node>& p) { return p.get() == this; });
    // Ownership must leave the slot before the erase, which would otherwise free this node in the
    // middle of its own method.
    out = std::move(*it);
    siblings.erase(it);
    m_parent = nullptr;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (!parent) {
        // Without a parent a node goes to the root of its tree, as a scene-level object.
        parent = this;
        while (parent->m_parent)
            parent = parent->m_parent;
        if (parent == this)
            return;
    }
    // Under the same parent nothing moves; a node cannot go under itself or its subtree.
    if (parent == m_parent || parent == this || parent->IsDescendantOf(this))
        return;
    if (!m_parent)
        return;  // a tree root is owned by its scene and cannot move
    // Activity and world placement depend on the old parent chain, so they are read before the
    // detach.
    const bool wasActive = ActiveInHierarchy();
    const Affine2 oldWorld = m_rect.LocalToWorld();
    const Vector3 oldWorldPos = m_rect.WorldPosition();
    std::unique_ptr<Node> self;
    DetachFromParent(self);
    self->m_parent = parent;
    parent->m_children.push_back(std::move(self));
    Invalidation::TransformChanged();
    Invalidation::LayoutChanged();
    if (worldPositionStays) {
        // World is parent world times local, so the inverse of the new parent's map gives the
        // local map to keep. A node of world scale 1 under a parent of scale 2 gets local scale
        // 0.5.
        const Affine2 local = parent->m_rect.LocalToWorld().Inverse() * oldWorld;
        const float angle = local.AngleDegrees();
        const float sx = std::sqrt(local.a * local.a + local.b * local.b);
        const float sy = std::sqrt(local.c * local.c + local.d * local.d);
        const Vector3 e = m_rect.LocalEulerAngles();
        // An angle below 0.0001 degrees is taken as rounding from the matrix product and stored as
        // exactly 0. The x and y angles are not part of the 2D map and stay.
        m_rect.SetLocalEulerAngles({e.x, e.y, std::fabs(angle) < 1e-4f ? 0.0f : angle});
        const Vector3 s = m_rect.LocalScale();
        m_rect.SetLocalScale({sx, sy, s.z});
        // The stored position is an offset from the anchors, which now refer to another parent,
        // and z is outside the 2D map; SetWorldPosition works out both.
        m_rect.SetWorldPosition(oldWorldPos);
    }
    if (wasActive != ActiveInHierarchy())
        SyncSubtreeLife();
}

int Node::SiblingIndex() const {
    if (!m_parent)
        return 0;
    const auto& s = m_parent->m_children;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i].get() == this)
            return static_cast<int>(i);
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!m_parent)
        return;
    auto& s = m_parent->m_children;
    const int count = static_cast<int>(s.size());
    // This node is in the list itself, so count is at least 1 and the clamp range is valid.
    index = std::clamp(index, 0, count - 1);
    const int current = SiblingIndex();
    if (index == current)
        return;
    auto moving = std::move(s[current]);
    s.erase(s.begin() + current);
    // The index counts positions after the removal: moving A to 2 in A B C D leaves B C D, then
    // gives B C A D.
    s.insert(s.begin() + index, std::move(moving));
    Invalidation::LayoutChanged();
    Invalidation::TransformChanged();
}

void Node::SetAsLastSibling() {
    // Larger than a real sibling count, so the clamp turns it into the last position.
    SetSiblingIndex(1 << 30);
}
void Node::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

bool Node::IsDescendantOf(const Node* ancestor) const {
    for (const Node* n = m_parent; n; n = n->m_parent) {
        if (n == ancestor)
            return true;
    }
    return false;
}

// An empty path gives this node. Empty parts and "." are skipped, so "/A//B" equals "A/B"; ".."
// climbs one level and gives nullptr above the root.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            current = current->m_parent;
            if (!current)
                return nullptr;
            continue;
        }
        const Node* next = nullptr;
        for (const auto& c : current->m_children) {
            if (c->m_name == part) {
                next = c.get();
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
    }
    return const_cast<Node*>(current);
}

// Names are compared as children are reached, so this node itself is not a match. The queue
// finishes one level before the next, and a shallow match wins over a deep one.
Node* Node::FindDeep(std::string_view name) const {
    std::deque<const Node*> queue{this};
    while (!queue.empty()) {
        const Node* n = queue.front();
        queue.pop_front();
        for (const auto& c : n->m_children) {
            if (c->m_name == name)
                return c.get();
            queue.push_back(c.get());
        }
    }
    return nullptr;
}

std::string Node::Path() const {
    if (!m_parent)
        return m_name;
    return m_parent->Path() + "/" + m_name;
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->m_parent) {
        if (!n->m_activeSelf)
            return false;
    }
    // The node's own flag is enough, since MarkDestroyed sets it on the whole subtree.
    return !m_destroyed;
}

void Node::SetActive(bool active) {
    if (active == m_activeSelf)
        return;
    // Under an inactive parent the subtree is off before and after the switch, so no callbacks are
    // due; they come when the ancestor turns on.
    const bool parentActive = !m_parent || m_parent->ActiveInHierarchy();
    m_activeSelf = active;
    Invalidation::LayoutChanged();
    if (parentActive)
        SyncSubtreeLife();
}

namespace {

// Components added while a template instance is built wake once the instance is complete.
std::vector<std::vector<Component*>>& AwakeBatches() {
    static std::vector<std::vector<Component*>> batches;
    return batches;
}

}  // namespace

void Node::BeginDeferredAwake() {
    AwakeBatches().emplace_back();
}

void Node::EndDeferredAwake() {
    if (AwakeBatches().empty())
        return;
    // The batch leaves the stack before any callback runs. A component added inside an Awake then
    // joins the enclosing batch, or wakes at once when there is none.
    std::vector<Component*> batch = std::move(AwakeBatches().back());
    AwakeBatches().pop_back();
    for (Component* c : batch) {
        // An earlier Awake in this batch may have destroyed the node.
        if (c->m_node->m_destroyed)
            continue;
        c->Awake();
        c->m_node->SyncComponentLife(*c);
    }
}

void Node::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_node = this;
    m_components.push_back(std::move(component));
    Invalidation::LayoutChanged();
    if (!AwakeBatches().empty()) {
        AwakeBatches().back().push_back(raw);
        return;
    }
    raw->Awake();
    SyncComponentLife(*raw);
}

void Node::SyncComponentLife(Component& c) {
    const bool should = c.m_enabled && ActiveInHierarchy();
    if (should == c.m_live)
        return;
    // Set before the callback, which may re-enter: if OnEnable calls SetEnabled(false), the nested
    // call finds m_live true and runs OnDisable.
    c.m_live = should;
    if (should) {
        c.OnEnable();
    } else {
        c.OnDisable();
    }
}

void Node::SyncSubtreeLife() {
    // Callbacks may change the tree; walk snapshots.
    std::vector<Component*> comps;
    for (auto& c : m_components)
        comps.push_back(c.get());
    for (Component* c : comps)
        SyncComponentLife(*c);
    for (Node* child : Children()) {
        // An earlier callback may have moved or destroyed this child, and both change its parent.
        // A destroyed one can still be read while it waits in the graveyard.
        if (child->m_parent == this)
            child->SyncSubtreeLife();
    }
}

// Marks and reports a node before its children. Both containers are walked in place, so a hook
// must not remove itself or change the children.
void Node::MarkDestroyed() {
    m_destroyed = true;
    for (auto& [id, hook] : DestroyHooks())
        hook(this);
    for (const auto& c : m_children)
        c->MarkDestroyed();
}

void Node::Destroy(Node* node) {
    if (!node || node->m_destroyed)
        return;
    std::unique_ptr<Node> owned;
    node->DetachFromParent(owned);
    node->MarkDestroyed();
    // Needs the flags set first: they make ActiveInHierarchy false, so live components get
    // OnDisable now, while OnDestroy waits for the flush.
    node->SyncSubtreeLife();
    Invalidation::LayoutChanged();
    Invalidation::TransformChanged();
    // Empty for a tree root, whose memory stays with its outside owner.
    if (owned)
        Graveyard().push_back(std::move(owned));
}

void Node::FlushDestroyed() {
    while (!Graveyard().empty()) {
        // Destructors may call Destroy and refill the graveyard, so each round frees a batch of
        // its own and the loop goes on until nothing is left.
        auto dead = std::move(Graveyard());
        Graveyard().clear();
        dead.clear();
    }
}

int Node::AddDestroyHook(std::function<void(Node*)> hook) {
    const int id = g_nextHookId++;
    DestroyHooks()[id] = std::move(hook);
    return id;
}

void Node::RemoveDestroyHook(int id) {
    DestroyHooks().erase(id);
}

void Node::UpdateTree() {
    if (!m_activeSelf || m_destroyed)
        return;
    // By index, because Update may add components and reallocate the vector; an added one is
    // reached in the same pass.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (c->m_live)
            c->RunUpdate();
        // Update may have switched off or destroyed this node, and then neither its other
        // components nor its children run.
        if (!m_activeSelf || m_destroyed)
            return;
    }
    // By index: callbacks may add or move children; a moved child is at worst skipped once.
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->UpdateTree();
}

}  // namespace fog
