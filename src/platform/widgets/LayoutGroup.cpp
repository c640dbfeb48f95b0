/*
 * Adds up the children's sizes into totals per axis, then shares out the group's real size and
 * positions the children. Axis 0 is x and axis 1 is y throughout. CalcAlongAxis must run before
 * SetChildrenAlongAxis on the same axis, because the stacking branch reads the stored totals. Both
 * take their figures from LayoutChildren and ChildSizes, so measuring and placing agree on which
 * children count and how large they are. The setters only mark layout as pending.
 */
#include "platform/widgets/LayoutGroup.h"

#include <algorithm>

#include "platform/scene/Invalidation.h"
#include "platform/scene/Node.h"
#include "platform/widgets/LayoutUtility.h"

namespace fog {

namespace {

Axis ToAxis(int axis) {
    return axis == 0 ? Axis::Horizontal : Axis::Vertical;
}
float OnAxis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

void LayoutGroup::SetPadding(Padding p) {
    if (p == m_padding)
        return;
    m_padding = p;
    Invalidation::LayoutChanged();
}

void LayoutGroup::SetSpacing(float s) {
    if (s == m_spacing)
        return;
    m_spacing = s;
    Invalidation::LayoutChanged();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    if (a == m_alignment)
        return;
    m_alignment = a;
    Invalidation::LayoutChanged();
}

void LayoutGroup::SetChildControlSize(bool width, bool height) {
    m_controlSize[0] = width;
    m_controlSize[1] = height;
    Invalidation::LayoutChanged();
}

void LayoutGroup::SetChildForceExpand(bool width, bool height) {
    m_forceExpand[0] = width;
    m_forceExpand[1] = height;
    Invalidation::LayoutChanged();
}

void LayoutGroup::SetReverseArrangement(bool on) {
    if (on == m_reverse)
        return;
    m_reverse = on;
    Invalidation::LayoutChanged();
}

void LayoutGroup::OnEnable() {
    Invalidation::LayoutChanged();
}
// Queries skip disabled components, so this node's reported size can change here. The children
// keep the positions and sizes last given to them.
void LayoutGroup::OnDisable() {
    Invalidation::LayoutChanged();
}

// Inactive children and those that opt out of layout take no space and are not moved. The list is
// built afresh on each call and holds borrowed pointers.
std::vector<Node*> LayoutGroup::LayoutChildren() const {
    std::vector<Node*> out;
    const Node& node = GetNode();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node* c = node.Child(i);
        if (c->ActiveSelf() && !LayoutUtility::IgnoresLayout(*c))
            out.push_back(c);
    }
    if (m_reverse)
        std::reverse(out.begin(), out.end());
    return out;
}

void LayoutGroup::ChildSizes(Node& child, int axis, float& min, float& preferred,
                             float& flexible) const {
    if (m_controlSize[axis]) {
        min = LayoutUtility::MinSize(child, ToAxis(axis));
        preferred = LayoutUtility::PreferredSize(child, ToAxis(axis));
        flexible = LayoutUtility::FlexibleSize(child, ToAxis(axis));
    } else {
        // An uncontrolled child keeps its own size. Once SetChildAlongAxis has put both anchors on
        // one point, the size delta is the full size.
        min = preferred = OnAxis(child.Rect().SizeDelta(), axis);
        flexible = 0;
    }
    // A floor of 1 gives children without a weight equal shares, while a child with weight 3 still
    // gets three times as much.
    if (m_forceExpand[axis])
        flexible = std::max(flexible, 1.0f);
}

void LayoutGroup::CalcAlongAxis(int axis) {
    const float pad =
        axis == 0 ? m_padding.left + m_padding.right : m_padding.top + m_padding.bottom;
    // True when this axis runs across the stacking direction. In a vertical group, axis 1 adds
    // children up and axis 0 takes the largest.
    const bool alongOther = m_vertical ^ (axis == 1);
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    const auto children = LayoutChildren();
    for (Node* child : children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, min, preferred, flexible);
        if (alongOther) {
            // Padding is added per child before the comparison: with padding 20, children of 50
            // and 80 give 100.
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + m_spacing;
            totalPreferred += preferred + m_spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a spacing after each child, so the last one comes off: three children of 10
    // with spacing 5 give 45, then 40. Without children the total stays at the padding.
    if (!alongOther && !children.empty()) {
        totalMin -= m_spacing;
        totalPreferred -= m_spacing;
    }
    m_totalMin[axis] = totalMin;
    // Preferred is kept at or above the minimum, so the interpolation range in
    // SetChildrenAlongAxis cannot be negative.
    m_totalPreferred[axis] = std::max(totalMin, totalPreferred);
    m_totalFlexible[axis] = totalFlexible;
}

// Relies on TextAnchor listing its values row by row, three to a row. MiddleRight is 5, so 5 % 3 =
// 2 gives 1.0 across and 5 / 3 = 1 gives 0.5 down. Reordering the enum would break this.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(m_alignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Returns the distance from the left or top edge. With width 200, padding 10 on both sides and 100
// required, the surplus is 80, so centring starts at 10 + 40 = 50. When the content is too large
// the surplus is negative, and centred content sticks out on both sides.
float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    const float pad =
        axis == 0 ? m_padding.left + m_padding.right : m_padding.top + m_padding.bottom;
    const float required = requiredWithoutPadding + pad;
    const float available = OnAxis(Rect().Size(), axis);
    const float surplus = available - required;
    return (axis == 0 ? m_padding.left : m_padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(Node& child, int axis, float pos, float size,
                                    bool setSize) const {
    RectTransform& r = child.Rect();
    // Both anchors go to the parent's top-left corner, which the position formulas below measure
    // from.
    r.SetAnchors({0, 1}, {0, 1});
    Vector2 sd = r.SizeDelta();
    if (setSize) {
        (axis == 0 ? sd.x : sd.y) = size;
        r.SetSizeDelta(sd);
    } else {
        size = OnAxis(sd, axis);
    }
    Vector2 p = r.AnchoredPosition();
    if (axis == 0) {
        p.x = pos + size * r.Pivot().x;
    } else {
        // The y axis points up while pos counts down from the top, hence the signs. With pos 10,
        // size 40 and pivot 0.5 the result is -10 - 20 = -30.
        p.y = -pos - size * (1.0f - r.Pivot().y);
    }
    r.SetAnchoredPosition(p);
}

void LayoutGroup::SetChildrenAlongAxis(int axis) {
    const float size = OnAxis(Rect().Size(), axis);
    const bool alongOther = m_vertical ^ (axis == 1);
    const auto children = LayoutChildren();
    const float pad =
        axis == 0 ? m_padding.left + m_padding.right : m_padding.top + m_padding.bottom;
    if (alongOther) {
        const float inner = size - pad;
        for (Node* child : children) {
            float min, preferred, flexible;
            ChildSizes(*child, axis, min, preferred, flexible);
            // A child with a flexible weight fills the inner space, and one without stops at its
            // preferred size. With 180 inside, minimum 20 and preferred 100, they get 180 and 100.
            const float required = std::clamp(inner, min, flexible > 0 ? size : preferred);
            const float start = StartOffset(axis, required);
            if (m_controlSize[axis]) {
                SetChildAlongAxis(*child, axis, start, required, true);
            } else {
                // Force expand can make the cell larger than an uncontrolled child, which is then
                // aligned inside its cell and not resized.
                const float offsetInCell =
                    (required - OnAxis(child->Rect().SizeDelta(), axis)) * AlignmentOnAxis(axis);
                SetChildAlongAxis(*child, axis, start + offsetInCell, 0, false);
            }
        }
        return;
    }
    float pos = axis == 0 ? m_padding.left : m_padding.top;
    float flexibleMultiplier = 0;
    // Size and total both include the padding, so the difference is the space really left over.
    const float surplus = size - m_totalPreferred[axis];
    if (surplus > 0) {
        if (m_totalFlexible[axis] == 0) {
            // With no flexible weight to absorb the surplus, the whole row or column is aligned as
            // one block. Padding is taken off because StartOffset adds it again.
            pos = StartOffset(axis, m_totalPreferred[axis] - pad);
        } else {
            // This is the space per unit of weight: a surplus of 90 over weights 1 and 2 gives 30,
            // so the children grow by 30 and 60.
            flexibleMultiplier = surplus / m_totalFlexible[axis];
        }
    }
    float minMaxLerp = 0;
    // Between minimum and preferred, all children shrink by the same fraction of their range: size
    // 150 between totals 100 and 200 gives 0.5. Equal totals would divide by zero, and 0 serves
    // there because each child's minimum then equals its preferred size.
    if (m_totalMin[axis] != m_totalPreferred[axis]) {
        minMaxLerp = std::clamp(
            (size - m_totalMin[axis]) / (m_totalPreferred[axis] - m_totalMin[axis]), 0.0f, 1.0f);
    }
    for (Node* child : children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, min, preferred, flexible);
        const float childSize =
            min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
        if (m_controlSize[axis]) {
            SetChildAlongAxis(*child, axis, pos, childSize, true);
        } else {
            const float offsetInCell =
                (childSize - OnAxis(child->Rect().SizeDelta(), axis)) * AlignmentOnAxis(axis);
            SetChildAlongAxis(*child, axis, pos + offsetInCell, 0, false);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child does not
        // pull the next one closer.
        pos += childSize + m_spacing;
    }
}

}  // namespace fog
