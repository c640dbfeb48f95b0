#pragma once

#include <array>
#include <cstdint>

#include "platform/base/Vector3.h"
#include "platform/math/Affine2.h"
#include "platform/math/Geometry.h"

namespace fog {

class Node;

enum class Axis { Horizontal = 0, Vertical = 1 };

// The rectangle of a node inside its parent's rectangle. The anchors pick a reference area of
// the parent (fractions of its size); the size is that area grown by the size delta; the
// anchored position is the pivot's offset from the point of the reference area that the pivot
// names. Local coordinates have their origin at the node's pivot, y up. The root has no
// parent: its size is its size delta and its local position is its anchored position.
class RectTransform {
public:
    explicit RectTransform(Node& owner) : m_owner(owner) {}
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

    Vector2 AnchorMin() const { return m_anchorMin; }
    Vector2 AnchorMax() const { return m_anchorMax; }
    Vector2 Pivot() const { return m_pivot; }
    Vector2 AnchoredPosition() const { return m_anchoredPosition; }
    Vector2 SizeDelta() const { return m_sizeDelta; }
    Vector3 LocalEulerAngles() const { return m_euler; }
    float LocalRotationZ() const { return m_euler.z; }
    Vector3 LocalScale() const { return m_scale; }

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Changes the pivot; the rectangle moves (the anchored position is kept).
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredX(float x) { SetAnchoredPosition({x, m_anchoredPosition.y}); }
    void SetAnchoredY(float y) { SetAnchoredPosition({m_anchoredPosition.x, y}); }
    void SetSizeDelta(Vector2 v);
    void SetLocalEulerAngles(Vector3 degrees);
    void SetLocalRotationZ(float degrees) { SetLocalEulerAngles({0, 0, degrees}); }
    void SetLocalScale(Vector3 s);
    void SetLocalScale(float s) { SetLocalScale({s, s, s}); }

    // Width and height of the rectangle.
    Vector2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    // Sets the size along one axis without touching the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(Vector2 size);
    // The rectangle in local coordinates (origin at the pivot).
    Rect LocalRect() const;

    // Position of the pivot in the parent's local coordinates (z is free).
    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 p);

    // Local → world map and its inverse (world = canvas units ÷ 100 from the canvas centre).
    const Affine2& LocalToWorld() const;
    Affine2 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vector3 WorldPosition() const;
    void SetWorldPosition(Vector3 p);
    // World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> WorldCorners() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformVector(Vector3 localVector) const;
    float WorldRotationZ() const { return LocalToWorld().AngleDegrees(); }
    // Scale of the whole chain (x of the world map's first column length).
    Vector2 LossyScale() const;

    // Contains the point given in world units, in this rectangle's own plane.
    bool ContainsWorldPoint(Vector2 world) const;

    // Copies every field from another transform (template instances).
    void CopyFrom(const RectTransform& other);

private:
    Vector2 ParentSize() const;
    Rect ParentRect() const;
    void Refresh() const;

    Node& m_owner;
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchoredPosition{};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    float m_z = 0.0f;
    Vector3 m_euler{};
    Vector3 m_scale{1.0f, 1.0f, 1.0f};

    mutable std::uint64_t m_epoch = 0;
    mutable Vector2 m_size{};
    mutable Affine2 m_world{};
    mutable float m_worldZ = 0.0f;
};

}  // namespace fog
