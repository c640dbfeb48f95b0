/*
 * Derives a node's size and world map from its anchors, pivot, offset, rotation and scale, on
 * demand. Setters skip equal values; a real change raises the global transform epoch, which makes
 * the cached results of all transforms stale. Reads go through Refresh, which first brings the
 * parent chain up to date. Only x, y, the z rotation and the x and y scale enter the 2D map, while
 * z is summed along the chain beside it.
 */
#include "platform/scene/RectTransform.h"

#include <cmath>

#include "platform/scene/Invalidation.h"
#include "platform/scene/Node.h"

namespace fog {

namespace {

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == m_anchorMin)
        return;
    m_anchorMin = v;
    Invalidation::TransformChanged();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == m_anchorMax)
        return;
    m_anchorMax = v;
    Invalidation::TransformChanged();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == m_pivot)
        return;
    m_pivot = v;
    Invalidation::TransformChanged();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (v == m_anchoredPosition)
        return;
    m_anchoredPosition = v;
    Invalidation::TransformChanged();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == m_sizeDelta)
        return;
    m_sizeDelta = v;
    Invalidation::TransformChanged();
    // Unlike a move or a rotation, a new size delta also asks for a layout run.
    Invalidation::LayoutChanged();
}

void RectTransform::SetLocalEulerAngles(Vector3 degrees) {
    if (degrees == m_euler)
        return;
    m_euler = degrees;
    Invalidation::TransformChanged();
}

void RectTransform::SetLocalScale(Vector3 s) {
    if (s == m_scale)
        return;
    m_scale = s;
    Invalidation::TransformChanged();
}

// Zero for a root, so its anchors add nothing to its size.
Vector2 RectTransform::ParentSize() const {
    const Node* parent = m_owner.Parent();
    return parent ? parent->Rect().Size() : Vector2{};
}

Rect RectTransform::ParentRect() const {
    const Node* parent = m_owner.Parent();
    return parent ? parent->Rect().LocalRect() : Rect{};
}

void RectTransform::Refresh() const {
    // The epoch starts at 1 and m_epoch at 0, so a new transform computes on its first read. After
    // that it recomputes at most once per epoch.
    if (m_epoch == Invalidation::TransformEpoch())
        return;
    const Node* parent = m_owner.Parent();
    const Vector2 ps = ParentSize();
    // With anchors 0 and 1 in a parent 800 wide, a delta of -20 gives 780; with equal anchors the
    // size is the delta alone.
    m_size = {ps.x * (m_anchorMax.x - m_anchorMin.x) + m_sizeDelta.x,
              ps.y * (m_anchorMax.y - m_anchorMin.y) + m_sizeDelta.y};
    // Reads the parent's rectangle but not this node's cached size, so it does not call back into
    // this Refresh.
    const Vector3 lp = LocalPosition();
    const Affine2 local = Affine2::Trs({lp.x, lp.y}, m_euler.z, {m_scale.x, m_scale.y});
    if (parent) {
        const RectTransform& pr = parent->Rect();
        m_world = pr.LocalToWorld() * local;
        // The parent's m_worldZ is current because LocalToWorld has just refreshed it.
        m_worldZ = pr.m_worldZ + m_z;
    } else {
        m_world = local;
        m_worldZ = m_z;
    }
    m_epoch = Invalidation::TransformEpoch();
}

Vector2 RectTransform::Size() const {
    Refresh();
    return m_size;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Vector2 ps = ParentSize();
    Vector2 sd = m_sizeDelta;
    if (axis == Axis::Horizontal) {
        // The size formula solved for the delta: width 300 in a parent 800 wide needs -500 with
        // anchors 0 and 1, and 300 with equal anchors.
        sd.x = size - ps.x * (m_anchorMax.x - m_anchorMin.x);
    } else {
        sd.y = size - ps.y * (m_anchorMax.y - m_anchorMin.y);
    }
    SetSizeDelta(sd);
}

void RectTransform::SetSize(Vector2 size) {
    SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

Rect RectTransform::LocalRect() const {
    const Vector2 s = Size();
    // The origin is the pivot, so a width of 100 with pivot 0.25 spans -25 to 75.
    return {-m_pivot.x * s.x, -m_pivot.y * s.y, s.x, s.y};
}

Vector3 RectTransform::LocalPosition() const {
    if (!m_owner.Parent())
        return {m_anchoredPosition.x, m_anchoredPosition.y, m_z};
    const Rect pr = ParentRect();
    // The pivot picks the point between the anchors. In a parent 800 wide with a centred pivot,
    // pr.x is -400; anchors 0 and 1 with pivot 0.25 give -400 + 200 = -200, to which the offset is
    // added.
    const float rx = pr.x + pr.width * Lerp(m_anchorMin.x, m_anchorMax.x, m_pivot.x);
    const float ry = pr.y + pr.height * Lerp(m_anchorMin.y, m_anchorMax.y, m_pivot.y);
    return {rx + m_anchoredPosition.x, ry + m_anchoredPosition.y, m_z};
}

void RectTransform::SetLocalPosition(Vector3 p) {
    const Vector3 current = LocalPosition();
    if (p.z != m_z) {
        m_z = p.z;
        Invalidation::TransformChanged();
    }
    // Shifting the offset by the distance still to go gives the wanted position without undoing
    // the anchor formula.
    SetAnchoredPosition(
        {m_anchoredPosition.x + (p.x - current.x), m_anchoredPosition.y + (p.y - current.y)});
}

const Affine2& RectTransform::LocalToWorld() const {
    Refresh();
    return m_world;
}

Vector3 RectTransform::WorldPosition() const {
    Refresh();
    return {m_world.tx, m_world.ty, m_worldZ};
}

void RectTransform::SetWorldPosition(Vector3 p) {
    const Node* parent = m_owner.Parent();
    if (!parent) {
        SetLocalPosition(p);
        return;
    }
    const RectTransform& pr = parent->Rect();
    const Vector2 local = pr.WorldToLocal().Apply({p.x, p.y});
    // m_worldZ is read as a plain field below, so the parent's cache has to be current.
    pr.Refresh();
    SetLocalPosition({local.x, local.y, p.z - pr.m_worldZ});
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const Rect r = LocalRect();
    const Affine2& m = LocalToWorld();
    // Current, since the calls above have refreshed the cache.
    const float z = m_worldZ;
    const Vector2 bl = m.Apply({r.x, r.y});
    const Vector2 tl = m.Apply({r.x, r.YMax()});
    const Vector2 tr = m.Apply({r.XMax(), r.YMax()});
    const Vector2 br = m.Apply({r.XMax(), r.y});
    return {Vector3{bl.x, bl.y, z}, Vector3{tl.x, tl.y, z}, Vector3{tr.x, tr.y, z},
            Vector3{br.x, br.y, z}};
}

Vector3 RectTransform::TransformPoint(Vector3 local) const {
    const Vector2 w = LocalToWorld().Apply({local.x, local.y});
    // Depth is only added, as rotation and scale do not touch it.
    return {w.x, w.y, m_worldZ + local.z};
}

Vector3 RectTransform::InverseTransformPoint(Vector3 world) const {
    const Vector2 l = WorldToLocal().Apply({world.x, world.y});
    Refresh();
    return {l.x, l.y, world.z - m_worldZ};
}

Vector3 RectTransform::TransformVector(Vector3 localVector) const {
    const Vector2 w = LocalToWorld().ApplyVector({localVector.x, localVector.y});
    return {w.x, w.y, localVector.z};
}

Vector2 RectTransform::LossyScale() const {
    const Affine2& m = LocalToWorld();
    // Column lengths do not change with rotation and are not negative, so mirroring does not show
    // here.
    return {std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)};
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
    const Affine2& m = LocalToWorld();
    // A zero scale anywhere in the chain flattens the map. It then has no inverse, and the
    // rectangle contains no point.
    if (m.Determinant() == 0.0f)
        return false;
    return LocalRect().Contains(m.Inverse().Apply(world));
}

// The owner and the cached results are not copied, as they depend on this node's own parent; the
// new epoch forces them to be recomputed.
void RectTransform::CopyFrom(const RectTransform& o) {
    m_anchorMin = o.m_anchorMin;
    m_anchorMax = o.m_anchorMax;
    m_pivot = o.m_pivot;
    m_anchoredPosition = o.m_anchoredPosition;
    m_sizeDelta = o.m_sizeDelta;
    m_z = o.m_z;
    m_euler = o.m_euler;
    m_scale = o.m_scale;
    Invalidation::TransformChanged();
    Invalidation::LayoutChanged();
}

}  // namespace fog
